#pragma once

#include <cstdint>
#include <optional>

namespace korvane {

// The value rules of the scroll bar, in one place: clamping to the range, steps, the range's
// width limit, and the two directions between a value and the thumb's position on its travel.
// Positions are twips along the bar. A range whose minimum is at or above its maximum holds one
// value, the minimum: nothing divides by its zero (or negative) span, and the thumb then rests at
// the start of its travel.
class ScrollRange {
  public:
    // The widest range a bar accepts: maximum - minimum may not exceed it.
    static constexpr double kWidestRange = 2147483647.0;

    // The value held within [minimum, maximum]; the minimum when the range holds no span.
    static int32_t clamp(int64_t value, int32_t minimum, int32_t maximum);
    // value + delta formed without overflow, then clamped.
    static int32_t step(int32_t value, int64_t delta, int32_t minimum, int32_t maximum);
    // Whether maximum - minimum stays within the widest range.
    static bool acceptsWidth(int64_t minimum, int64_t maximum) {
        return double(maximum) - double(minimum) <= kWidestRange;
    }

    // Where the thumb's leading edge goes for a value on a travel from start to end: in
    // proportion to (value - minimum) / (maximum - minimum), the value clamped first, so the
    // thumb never leaves its travel. Not rounded.
    static double thumbPosition(int32_t value, int32_t minimum, int32_t maximum, double start,
                                double end);

    // The thumb's new leading edge for a pointer during a drag: the pointer less the offset at
    // which the thumb was grabbed, rounded, held at the end and then at the start (the start wins
    // when the travel is shorter than nothing).
    static int32_t dragPosition(double pointer, int32_t grabOffset, int32_t start, int32_t end);

    // The value for a thumb at `position` on the travel from start to end, rounded half to even
    // and kept within the range. No value when the travel has no length.
    static std::optional<int32_t> valueAt(double position, int32_t start, int32_t end,
                                          int32_t minimum, int32_t maximum);
};

} // namespace korvane
