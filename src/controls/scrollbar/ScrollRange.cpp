/*
 * Maps a scroll value to a thumb position and back. Values pass through clamp, and sums and spans
 * are formed in 64-bit or double so that ranges near the int32 limits cannot overflow before the
 * result is narrowed.
 */
#include "controls/scrollbar/ScrollRange.h"

#include "core/Conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

namespace {

// NaN is tested first because std::clamp would hand it back and casting it to an integer is
// undefined. Both int32 limits are exact in a double.
int32_t toInt32(double value) {
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    if (std::isnan(value)) return 0;
    return int32_t(std::clamp(value, low, high));
}

} // namespace

int32_t ScrollRange::clamp(int64_t value, int32_t minimum, int32_t maximum) {
    if (minimum >= maximum || value <= minimum) return minimum;
    if (value >= maximum) return maximum;
    return int32_t(value);
}

int32_t ScrollRange::step(int32_t value, int64_t delta, int32_t minimum, int32_t maximum) {
    // Both terms fit in 33 bits, so the sum cannot overflow 64.
    const int64_t bounded = std::clamp<int64_t>(delta, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
    return clamp(int64_t(value) + bounded, minimum, maximum);
}

double ScrollRange::thumbPosition(int32_t value, int32_t minimum, int32_t maximum, double start,
                                  double end) {
    if (minimum >= maximum) return start;
    const double span = double(maximum) - double(minimum);
    const double offset = double(clamp(value, minimum, maximum)) - double(minimum);
    // Value 25 in 0 to 100 on a travel from 200 to 600 gives 200 + 0.25 * 400 = 300.
    return start + offset / span * (end - start);
}

int32_t ScrollRange::dragPosition(double pointer, int32_t grabOffset, int32_t start, int32_t end) {
    int32_t position = toInt32(conv::roundHalfEven(pointer - double(grabOffset)));
    if (position >= end) position = end;
    if (position <= start) position = start;
    return position;
}

std::optional<int32_t> ScrollRange::valueAt(double position, int32_t start, int32_t end,
                                            int32_t minimum, int32_t maximum) {
    // Tested before the range, so a travel without length gives no value even when the range holds
    // just one.
    if (end == start) return std::nullopt;
    if (minimum >= maximum) return minimum;
    const double span = double(maximum) - double(minimum);
    // The inverse of thumbPosition: position 300 on 200 to 600 with range 0 to 100 gives 25.
    const double value = (position - start) / (double(end) - double(start)) * span + minimum;
    return clamp(int64_t(toInt32(conv::roundHalfEven(value))), minimum, maximum);
}

} // namespace korvane
