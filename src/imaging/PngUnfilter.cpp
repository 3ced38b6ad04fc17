/*
 * Undoes the PNG row filters in place, adding to each byte a prediction made from bytes already
 * rebuilt. unfilterRow picks the filter, and additions wrap at 256. Rows must come from top to
 * bottom, with prior holding the rebuilt row above, or zeros for the first row of an image or
 * pass.
 */
#include "imaging/PngUnfilter.h"

#include <cstdlib>

namespace korvane::png {

namespace {

// Runs forwards because each byte needs its rebuilt left neighbour; the first pixel has none and
// stays as it is.
void unfilterSub(uint8_t* row, size_t length, size_t left) {
    for (size_t i = left; i < length; ++i)
        row[i] = uint8_t(row[i] + row[i - left]);
}

void unfilterUp(uint8_t* row, const uint8_t* prior, size_t length) {
    for (size_t i = 0; i < length; ++i)
        row[i] = uint8_t(row[i] + prior[i]);
}

void unfilterAverage(uint8_t* row, const uint8_t* prior, size_t length, size_t left) {
    for (size_t i = 0; i < left && i < length; ++i)
        row[i] = uint8_t(row[i] + (prior[i] >> 1));
    // The sum is taken wider than a byte: 200 and 100 average to 150, where a wrapped sum would
    // give 22.
    for (size_t i = left; i < length; ++i)
        row[i] = uint8_t(row[i] + ((unsigned(row[i - left]) + prior[i]) >> 1));
}

// The predictor with the standard's tie order: left, then up, then upper left.
inline uint8_t paeth(int a, int b, int c) {
    // These are the distances of a + b - c from a, b and c, simplified. For a 10, b 20, c 15 they
    // are 5, 5 and 0, so c wins.
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// In the first pixel left and upper left count as 0, where the predictor always comes to the byte
// above. A constant distance lets the compiler tune the loop for each pixel size.
template <size_t Left> void unfilterPaethFixed(uint8_t* row, const uint8_t* prior, size_t length) {
    for (size_t i = 0; i < Left && i < length; ++i)
        row[i] = uint8_t(row[i] + prior[i]);
    for (size_t i = Left; i < length; ++i)
        row[i] = uint8_t(row[i] + paeth(row[i - Left], prior[i], prior[i - Left]));
}

void unfilterPaeth(uint8_t* row, const uint8_t* prior, size_t length, size_t left) {
    switch (left) {
    case 1:
        return unfilterPaethFixed<1>(row, prior, length);
    case 2:
        return unfilterPaethFixed<2>(row, prior, length);
    case 3:
        return unfilterPaethFixed<3>(row, prior, length);
    case 4:
        return unfilterPaethFixed<4>(row, prior, length);
    case 6:
        return unfilterPaethFixed<6>(row, prior, length);
    case 8:
        return unfilterPaethFixed<8>(row, prior, length);
    default:
        break;
    }
    for (size_t i = 0; i < left && i < length; ++i)
        row[i] = uint8_t(row[i] + prior[i]);
    for (size_t i = left; i < length; ++i)
        row[i] = uint8_t(row[i] + paeth(row[i - left], prior[i], prior[i - left]));
}

} // namespace

bool unfilterRow(uint8_t filterType, uint8_t* row, const uint8_t* prior, size_t length,
                 size_t leftDistance) {
    // A distance of 0 would add each byte to itself, so 1 is the least.
    const size_t left = leftDistance == 0 ? 1 : leftDistance;
    switch (filterType) {
    case 0:
        return true;
    case 1:
        unfilterSub(row, length, left);
        return true;
    case 2:
        unfilterUp(row, prior, length);
        return true;
    case 3:
        unfilterAverage(row, prior, length, left);
        return true;
    case 4:
        unfilterPaeth(row, prior, length, left);
        return true;
    default:
        return false;
    }
}

} // namespace korvane::png
