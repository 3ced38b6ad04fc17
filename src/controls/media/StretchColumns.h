#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

// The blend pattern of a stretch along rows, the same for every row: target column first + k
// of a strip cx wide takes source columns left(k) and left(k) + 1 of a w-pixel row, blended by
// weight(k) from 0 (all the left one) to 256 (all the right one). Column centre i + 0.5 maps to
// source position (i + 0.5) * w / cx; the blend is between the source pixels whose centres lie
// on either side, with an 8-bit weight, clamped at the edges. w must be at least 2.
class StretchColumns {
  public:
    // 64 bytes on a boundary of 64, so that a wide load of them never straddles two cache lines.
    struct alignas(64) Line {
        uint8_t bytes[64];
    };

    StretchColumns(int first, size_t count, int w, int cx);

    size_t count() const { return m_left.size(); }
    const int32_t* left() const { return m_left.data(); }
    const uint16_t* weight() const { return m_weight.data(); }
    // For the byte multiply-add of the wide paths: the pair (256 - weight, weight) once per
    // channel, eight bytes a column. A column of weight 0 or 256 is one source pixel unblended,
    // for which 256 has no byte: its pair is (128, 128) and copyUnblended puts it right.
    const uint8_t* pairWeights() const {
        return reinterpret_cast<const uint8_t*>(m_pairWeights.data());
    }

    // Columns begin to count() - 1 of one row, one at a time.
    void blendFrom(size_t begin, uint32_t* to, const uint32_t* from) const;
    // The columns before end that are one source pixel unblended.
    void copyUnblended(size_t end, uint32_t* to, const uint32_t* from) const;

  private:
    std::vector<int32_t> m_left;
    std::vector<uint16_t> m_weight;
    std::vector<Line> m_pairWeights;
    std::vector<uint32_t> m_unblended;
};

} // namespace korvane
