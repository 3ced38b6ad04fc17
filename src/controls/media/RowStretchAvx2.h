#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// The rows of a stretch with AVX2, eight target pixels at a time: target pixel i is the blend of
// source pixels left[i] and left[i] + 1 by weight[i] (0 to 256), exactly as
// blendPremultiplied gives it. The weights become byte pairs (256 - weight, weight) that the
// processor multiplies and adds in one instruction; a pixel of weight 0 or 256, which is one
// source pixel unblended and has no such pair, is copied after the row instead. Only for
// processors with AVX2 (vectorSamplingAvailable()).
class RowStretchAvx2 {
  public:
    // left and weight hold count entries and must outlive this object; every left[i] + 1 is a
    // pixel of the source rows given to stretchRow.
    RowStretchAvx2(const int32_t* left, const uint16_t* weight, size_t count);

    void stretchRow(uint32_t* to, const uint32_t* from) const;

  private:
    struct Copied {
        int32_t target;
        int32_t source;
    };

    const int32_t* m_left;
    const uint16_t* m_weight;
    size_t m_count;
    // For each group of eight pixels, the byte pairs of pixels 0, 1, 4, 5 then 2, 3, 6, 7: the
    // order in which the two halves of a group come out of the pack.
    std::vector<uint8_t> m_pairWeights;
    std::vector<Copied> m_copied;
};

} // namespace korvane
