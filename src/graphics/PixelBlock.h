#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// The work block of premultiplied 32-bit pixels that the engine's own drawing and copying steps
// hand to each other: blue, green, red, alpha; rows of width * 4 bytes without gaps, bottom row
// first, exactly like an image's own pixels, so the same addressing serves both.
class PixelBlock {
  public:
    bool empty() const { return m_bytes.empty(); }
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    // Makes the block width x height pixels, every byte 0; sizes below 1 leave it empty.
    void reset(int32_t width, int32_t height);
    void clear();
    uint8_t* bits() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const uint8_t* bits() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }

  private:
    std::vector<uint8_t> m_bytes;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace korvane
