#pragma once

#include "controls/media/StretchColumns.h"

#include <cstdint>
#include <vector>

namespace korvane {

// The rows of a stretch with AVX-512 (byte and word instructions and byte permutes), exactly as
// StretchColumns::blendFrom draws them, in groups of eight target pixels. Where a group's sources
// lie within 32 neighbouring source pixels, as they do for every stretch that shrinks by less
// than four, one byte permute picks all its channel pairs out of two loads of the row (two
// groups share the loads when both fit); other groups load their eight pairs one by one. The
// high bytes of two groups' sums come out in one permute. Only for processors that have these
// instructions.
class RowStretchAvx512 {
  public:
    // The columns must outlive this object; the source rows given to stretchRow are
    // sourceWidth pixels wide.
    RowStretchAvx512(const StretchColumns& columns, int sourceWidth);

    void stretchRow(uint32_t* to, const uint32_t* from) const;

  private:
    const StretchColumns& m_columns;
    // For each group of eight pixels: the first source pixel of its window, or -1 when its
    // pairs are loaded one by one; the window byte of each of its 64 channel bytes (a, b of
    // every channel of every pixel).
    std::vector<int32_t> m_windowStart;
    std::vector<StretchColumns::Line> m_windowBytes;
};

} // namespace korvane
