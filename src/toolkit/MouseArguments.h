#pragma once

#include <Qt>

namespace korvane {

// Qt's mouse buttons and keyboard modifiers as the Button and Shift numbers of the events
// (ControlEvents).
class MouseArguments {
  public:
    // 1 left, 2 right, 4 middle, added together.
    static int button(Qt::MouseButtons buttons);
    // 1 Shift, 2 Ctrl, 4 Alt, added together.
    static int shift(Qt::KeyboardModifiers modifiers);
};

} // namespace korvane
