#pragma once

namespace korvane {

// Factors of the conversion from YCbCr to RGB, in units of 1/4096.
struct YuvFactors {
    int luma;   // Y scale (after the black offset)
    int black;  // Y of black
    int redV;   // V to R
    int greenU; // U to G (subtracted)
    int greenV; // V to G (subtracted)
    int blueU;  // U to B
};

} // namespace korvane
