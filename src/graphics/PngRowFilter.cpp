/*
 * Chooses and applies PNG scan-line filters ahead of compression. filterImage walks the rows from
 * the top, settles a type for each, writes it as the leading byte and has filterRow store the
 * differences behind it. The trial costs and the filtered bytes come from the same predictor,
 * which reads only unfiltered source bytes, so the source rows stay unchanged and nothing is kept
 * between calls.
 */
#include "graphics/PngRowFilter.h"

#include "graphics/PngPaeth.h"

#include <cstdlib>
#include <cstring>

namespace korvane::png {

namespace {

enum : uint8_t { TypeNone = 0, TypeSub = 1, TypeUp = 2, TypeAverage = 3, TypePaeth = 4 };

// What the given type predicts for byte i of the row.
inline int predictor(uint8_t type, const uint8_t* row, const uint8_t* above, size_t i,
                     size_t bytesPerPixel) {
    // Neighbours left of the row or above the image count as 0, so the first pixel and the first
    // row need no separate formula.
    const int left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
    const int up = above != nullptr ? above[i] : 0;
    const int upperLeft = above != nullptr && i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
    switch (type) {
    case TypeSub:
        return left;
    case TypeUp:
        return up;
    case TypeAverage:
        return (left + up) >> 1;
    case TypePaeth:
        return paethPredictor(left, up, upperLeft);
    default:
        return 0;
    }
}

// The cost of a type for the row, or a value above limit as soon as the running sum passes it.
uint64_t trialCost(uint8_t type, const uint8_t* row, const uint8_t* above, size_t length,
                   size_t bytesPerPixel, uint64_t limit) {
    uint64_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        // The signed difference counts, not the stored byte: 2 predicted as 250 costs 248, though
        // it is stored as 8.
        sum += uint64_t(std::abs(int(row[i]) - predictor(type, row, above, i, bytesPerPixel)));
        // Strictly above, so a type that ties with the limit is summed to its end and can still
        // win.
        if (sum > limit) return sum;
    }
    return sum;
}

} // namespace

uint8_t chooseAdaptiveFilter(const uint8_t* row, const uint8_t* above, size_t length,
                             size_t bytesPerPixel) {
    uint8_t chosen = TypeNone;
    uint64_t score = uint64_t(254) * length;
    // Without a row above, Up would predict 0 like None, and Paeth would predict the left byte
    // like Sub.
    const uint8_t lastType = above != nullptr ? TypePaeth : TypeSub;
    for (uint8_t type = TypeNone; type <= lastType; ++type) {
        const uint64_t cost = trialCost(type, row, above, length, bytesPerPixel, score);
        if (cost <= score) {
            // A cost of 0 is kept as 1, so that a later type costing 0 or 1 still wins.
            score = cost == 0 ? 1 : cost;
            chosen = type;
        }
    }
    return chosen;
}

void filterRow(uint8_t type, const uint8_t* row, const uint8_t* above, size_t length,
               size_t bytesPerPixel, uint8_t* out) {
    if (type == TypeNone || type > TypePaeth) {
        std::memcpy(out, row, length);
        return;
    }
    // out must not be row itself, as the predictor still needs the original bytes to the left.
    // Differences wrap modulo 256: 5 predicted as 10 is stored as 251.
    for (size_t i = 0; i < length; ++i)
        out[i] = uint8_t(row[i] - predictor(type, row, above, i, bytesPerPixel));
}

std::vector<uint8_t> filterImage(const uint8_t* rows, size_t rowLength, size_t stride,
                                 size_t height, size_t bytesPerPixel, FilterChoice choice,
                                 uint8_t defaultType) {
    std::vector<uint8_t> out(height * (rowLength + 1));
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + y * stride;
        const uint8_t* above = y > 0 ? row - stride : nullptr;
        // The enumerators None to Paeth stand in the order of the type bytes, so subtracting None
        // gives the byte: Average is 4 - 1 = 3.
        uint8_t type = defaultType;
        if (choice == FilterChoice::Adaptive)
            type = chooseAdaptiveFilter(row, above, rowLength, bytesPerPixel);
        else if (choice != FilterChoice::Default)
            type = uint8_t(int(choice) - int(FilterChoice::None));
        uint8_t* target = out.data() + y * (rowLength + 1);
        target[0] = type;
        filterRow(type, row, above, rowLength, bytesPerPixel, target + 1);
    }
    return out;
}

} // namespace korvane::png
