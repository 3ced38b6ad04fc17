#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// The font families installed for the screen: the list a page's font names are checked against.
class ScreenFonts {
  public:
    static QStringList families();
    // Whether a family of that name is installed, compared without regard to case.
    static bool isInstalled(const QString& family);
};

} // namespace korvane
