#pragma once

#include <cstdint>

class QWidget;

namespace korvane {

// Gives the rows of a list or the text of an edit field the back and fore colours (OLE colours)
// of the control that holds them.
void applyFieldColors(QWidget& view, int32_t backColor, int32_t foreColor);

} // namespace korvane
