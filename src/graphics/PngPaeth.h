#pragma once

#include <cstdint>
#include <cstdlib>

namespace korvane::png {

// The Paeth predictor of the PNG format: of left, above and upper left, the one nearest to
// left + above - upper left, ties going to left, then above. Written without branches, as
// photographs make them unpredictable. The reader and the writer share it.
inline uint8_t paethPredictor(int left, int above, int upperLeft) {
    const int pa = std::abs(above - upperLeft);
    const int pb = std::abs(left - upperLeft);
    const int pc = std::abs(left + above - 2 * upperLeft);
    const int nearer = pb < pa ? above : left;
    const int smallest = pb < pa ? pb : pa;
    return uint8_t(pc < smallest ? upperLeft : nearer);
}

} // namespace korvane::png
