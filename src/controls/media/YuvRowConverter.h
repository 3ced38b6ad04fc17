#pragma once

#include "controls/media/YuvFactors.h"

#include <QRgb>
#include <QVideoFrameFormat>

#include <cstdint>

namespace korvane {

// Turns rows of a 4:2:0 YCbCr frame into opaque 32-bit RGB pixels (0xFFRRGGBB), with the factors
// of the frame's colour space and range. A chroma sample serves two neighbouring pixels of a row;
// the U and V samples of a row lie `step` bytes apart: 1 in planes of their own, 2 where they
// alternate in one plane (either may come first). Every pixel is the same whole-number formula,
// so the paths of sixteen or thirty-two pixels at a time and the plain one give identical pixels.
class YuvRowConverter {
  public:
    explicit YuvRowConverter(const QVideoFrameFormat& format);

    // Converts `width` pixels; the chroma rows hold (width + 1) / 2 samples.
    void convert(const uint8_t* luma, const uint8_t* u, const uint8_t* v, int step, QRgb* out,
                 int width) const;
    // The same, one pixel at a time.
    void convertPlain(const uint8_t* luma, const uint8_t* u, const uint8_t* v, int step, QRgb* out,
                      int width) const;

    QRgb pixel(int y, int u, int v) const;

    // The instructions the fast path uses: the widest this processor offers, or narrower if a
    // test asks.
    enum class Path { Sse2, Avx2 };
    static Path path();
    static void setWidestPathForTesting(Path widest);

  private:
    YuvFactors m_f;
};

} // namespace korvane
