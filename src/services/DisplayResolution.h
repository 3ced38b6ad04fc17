#pragma once

#include <cstdint>

namespace korvane::DisplayResolution {

// Switches the primary display to Width x Height when it offers that mode. The mode that was in
// use before the first switch is remembered, so that RestoreDisplayMode can put it back when the
// runtime ends.
void SetScreenResolution(int32_t Width, int32_t Height);

// 0 when the mode was applied; otherwise a non-zero code of the refusal (-2: the mode is not
// offered, -1: the display could not be changed). Bits is accepted and ignored: the colour depth
// stays as the desktop has it.
int32_t ChangeDisplayMode(int32_t Width, int32_t Height, int32_t Bits);

// Puts back the mode that was in use before the first switch, if there was one.
void RestoreDisplayMode();

} // namespace korvane::DisplayResolution
