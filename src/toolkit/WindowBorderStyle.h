#pragma once

#include <cstdint>

class QWidget;

namespace korvane::WindowBorderStyle {

// The style and extended-style words that describe a border style and its switches in numbers.
// The frame itself is set through window flags; the words are computed for callers that compare
// style numbers.
struct StyleBits {
    uint32_t style = 0;
    uint32_t exStyle = 0;
};

StyleBits BorderStyleBits(int style, bool clipControls, bool controlBox, bool maxButton,
                          bool minButton, bool showInTaskbar, bool helpButton);

// Changes the window's frame at once, keeping its place and size. Style numbers outside 0 to 5
// leave the frame as it is.
void SetFormBorderStyle(QWidget& window, int style, bool clipControls, bool controlBox,
                        bool maxButton, bool minButton, bool showInTaskbar, bool helpButton);

} // namespace korvane::WindowBorderStyle
