#pragma once

#include "graphics/PixelView.h"

#include <cstdint>

namespace korvane {

// What the turned drawing samples: the source area (columns left .. left + width - 1, rows
// bottom .. bottom + height - 1, counted from the pixel source's bottom row), the square's side,
// the centre of the turn in the source and the square, and the per-column steps of the source
// position.
struct TurnSampling {
    PixelView source;
    int32_t left = 0, bottom = 0, width = 0, height = 0;
    int32_t side = 0;
    int32_t centreX = 0, centreY = 0; // in the source
    int32_t offsetX = 0, offsetY = 0; // of the area's corner in the square
    double cx1 = 0, sx1 = 0, cy1 = 0, sy1 = 0;
    bool bilinear = false;
};

// Fills the square (side x side pixels, bottom row first, any bytes on entry) with the turned
// picture: each pixel whose source position lies inside the area takes the sample there, the
// others become transparent black. Positions advance by addition along each row, so each row's
// values are exactly those of a plain walk from its first column.
void sampleTurnedSquare(const TurnSampling& turn, uint8_t* square);

} // namespace korvane
