#pragma once

#include <functional>

namespace korvane {

class Control;

// Runs work inside an event of the base control, so that a host handler that unloads the
// button meanwhile only hides it; the button goes away once the outermost event has returned.
// The buttons raise events of their own (MouseEnter, MouseLeave) that the base control does not
// know, and run them through here.
void runInsideControlEvent(Control& control, const std::function<void()>& work);

} // namespace korvane
