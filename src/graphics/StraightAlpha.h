#pragma once

#include <cstdint>

namespace korvane {

// A premultiplied colour byte taken back to straight form, truncating (alpha 1..255). A colour
// above its alpha cannot come from premultiplied data; it reads as full intensity instead of
// overflowing the byte.
inline uint8_t straightColor(uint8_t value, uint8_t alpha) {
    const unsigned straight = unsigned(value) * 255u / alpha;
    return uint8_t(straight > 255u ? 255u : straight);
}

} // namespace korvane
