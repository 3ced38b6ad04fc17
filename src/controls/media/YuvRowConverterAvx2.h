#pragma once

#include "controls/media/YuvFactors.h"

#include <QRgb>

#include <cstdint>

namespace korvane {

// YuvRowConverter's sixteen-pixel step twice over with AVX2: thirty-two pixels at a time, each
// 128-bit half of a register doing the work of one step, so that every pixel is the same
// whole-number formula. Only for processors with AVX2.
class YuvRowConverterAvx2 {
  public:
    explicit YuvRowConverterAvx2(const YuvFactors& factors) : m_f(factors) {}

    // Converts the whole groups of thirty-two pixels at the start of the row; returns how many
    // pixels it converted.
    int convert(const uint8_t* luma, const uint8_t* u, const uint8_t* v, int step, QRgb* out,
                int width) const;

  private:
    YuvFactors m_f;
};

} // namespace korvane
