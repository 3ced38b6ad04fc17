#pragma once

#include <cstdint>

namespace korvane::Module2 {

// A colour value that may name a system colour: 0 or more is returned unchanged; a negative
// value gives the system's current colour of the index in its low byte, as 0x00BBGGRR.
int32_t TranslateColor(int32_t colour);

} // namespace korvane::Module2
