#pragma once

#include <QImage>
#include <QSize>

namespace korvane {

// The pictures of a title bar's three window buttons: one set per icon style (0: 16 x 16,
// 1: 26 x 18, 2: 20 x 14 pixels), each with a hover, a normal and a disabled face. A style above
// 2 uses the pictures of style 2, so a stored value out of range still shows buttons.
class TitleBarButtonFaces {
  public:
    enum class Kind { Minimise, Maximise, Close };
    enum class State { Hover = 1, Normal = 2, Disabled = 3 };

    static QSize size(int iconStyle);
    static QImage face(Kind kind, int iconStyle, State state);
};

} // namespace korvane
