#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// The font families installed for the screen, as the design's font list offers them.
class ScreenFonts {
  public:
    static QStringList families();
    // Whether a family of that name is installed, compared without regard to case.
    static bool isInstalled(const QString& family);
};

} // namespace korvane
