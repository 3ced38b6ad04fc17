#pragma once

#include <functional>

namespace korvane {

// The events a control raises. The mouse arguments are plain numbers, one bit each, so handlers
// test them without Qt: Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X and Y
// in twips from the control's top left.
struct ControlEvents {
    using MouseHandler = std::function<void(int Button, int Shift, float X, float Y)>;

    std::function<void()> Click;
    std::function<void()> DblClick;
    MouseHandler MouseDown;
    MouseHandler MouseMove;
    MouseHandler MouseUp;
};

} // namespace korvane
