#pragma once

#include <QRgb>
#include <QVideoFrameFormat>

#include <cstdint>

namespace korvane {

// Turns rows of a 4:2:0 YCbCr frame into opaque 32-bit RGB pixels (0xFFRRGGBB), with the factors
// of the frame's colour space and range. A chroma sample serves two neighbouring pixels of a row;
// the U and V samples of a row lie `step` bytes apart: 1 in planes of their own, 2 where they
// alternate in one plane (either may come first). Every pixel is the same whole-number formula,
// so the sixteen-pixels-at-a-time path and the plain one give identical pixels.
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

  private:
    // Factors in units of 1/4096.
    int m_luma;   // Y scale (after the black offset)
    int m_black;  // Y of black
    int m_redV;   // V to R
    int m_greenU; // U to G (subtracted)
    int m_greenV; // V to G (subtracted)
    int m_blueU;  // U to B
};

} // namespace korvane
