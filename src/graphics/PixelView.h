#pragma once

#include <cstdint>

namespace korvane {

// A read-only look at premultiplied 32-bit pixels stored bottom row first (an image's own pixels
// or a work block), addressed by column and by row counted from the bottom.
struct PixelView {
    const uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t rows = 0;

    bool empty() const { return bits == nullptr; }
    const uint8_t* at(int32_t x, int32_t rowFromBottom) const {
        return bits + (int64_t(rowFromBottom) * width + x) * 4;
    }
};

} // namespace korvane
