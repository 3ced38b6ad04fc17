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

// Pictures of up to this many bytes of pixels are allocated whatever their data can fill, so a
// truncated picture of a sensible size still shows the part it has.
inline constexpr int64_t kAlwaysAllowedImageBytes = int64_t(16) * 1024 * 1024;

// True when data that can produce at most `reachable` bytes of a picture that needs `needed`
// bytes reaches a meaningful part of it (one eighth), or the picture is small anyway. A header
// alone must not make a reader allocate a huge picture that a tiny file can never fill.
constexpr bool dataCanFillImage(int64_t width, int64_t height, uint64_t reachable,
                                uint64_t needed) {
    if (width * height * 4 <= kAlwaysAllowedImageBytes) return true;
    return reachable >= needed / 8;
}

} // namespace korvane::imaging
