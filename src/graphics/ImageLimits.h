#pragma once

#include <cstdint>

namespace korvane::imaging {

// Pictures come from project files, which are outside input: no reader allocates for a picture
// beyond these bounds, whatever its header says.
inline constexpr int32_t kMaxImageSide = 32767;
inline constexpr int64_t kMaxImageBytes = int64_t(256) * 1024 * 1024;

// True when a picture of this size may be allocated as 32-bit pixels.
constexpr bool imageSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height * 4 <= kMaxImageBytes;
}

} // namespace korvane::imaging
