#pragma once

#include <cstdint>

class QWidget;

namespace korvane::WindowOpacity {

// Whole-window opacity: 0 invisible (the window stays present), 255 opaque. True when the
// platform took it.
bool SetFormOpacity(QWidget& window, uint8_t alpha);

} // namespace korvane::WindowOpacity
