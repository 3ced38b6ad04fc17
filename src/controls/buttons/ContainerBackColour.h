#pragma once

#include <cstdint>

class QWidget;

namespace korvane {

// The background colour of a control's container, as a plain colour: the BackColor of a form or
// of a control that has one, else the window colour of the container's palette.
int32_t containerBackColour(const QWidget& control);

} // namespace korvane
