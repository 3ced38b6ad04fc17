/*
 * Tests the scroll bar's arithmetic apart from any widget: clamping, stepping, the width limit,
 * and the conversions between value, thumb position and pointer position. The tables concentrate
 * on the ends of the 32-bit range, on ranges without a span and on exact halves, where overflow,
 * division by zero or another rounding rule would show.
 */
#include "controls/scrollbar/ScrollRange.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane {
namespace {

constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

TEST(ScrollRange, ClampHoldsValuesInTheRange) {
    struct Case {
        int64_t value;
        int32_t minimum, maximum, expected;
    };
    // Values are 64-bit so that a sum beyond 32 bits reaches clamp() unwrapped. In the last row
    // the cast comes before the addition, which would otherwise overflow.
    const Case cases[] = {
        {5, 0, 10, 5},
        {-5, 0, 10, 0},
        {99, 0, 10, 10},
        {0, 0, 10, 0},
        {10, 0, 10, 10},
        {-3, -7, -2, -3},
        {-9, -7, -2, -7},
        {7, 5, 5, 5},
        // A range whose minimum is at or above its maximum holds the minimum only.
        {7, 10, 5, 10},
        {12, 10, 5, 10},
        {3, 10, 5, 10},
        {int64_t(kMax32) + 9, 0, kMax32, kMax32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollRange::clamp(c.value, c.minimum, c.maximum), c.expected)
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST(ScrollRange, StepsNeverOverflow) {
    EXPECT_EQ(ScrollRange::step(kMax32 - 1, 32767, kMax32 - 5, kMax32), kMax32);
    EXPECT_EQ(ScrollRange::step(kMin32 + 1, -32767, kMin32, kMin32 + 5), kMin32);
    EXPECT_EQ(ScrollRange::step(3, -1, 0, 10), 2);
    EXPECT_EQ(ScrollRange::step(0, -1, 0, 10), 0);
    // 5 plus the largest 64-bit number does not fit 64 bits either, so widening the sum alone is
    // not enough to pass.
    EXPECT_EQ(ScrollRange::step(5, std::numeric_limits<int64_t>::max(), 0, 10), 10);
}

TEST(ScrollRange, WidthLimit) {
    // A width of exactly 2,147,483,647 is accepted and one more is refused. A minimum above the
    // maximum passes, so order has to be checked elsewhere.
    EXPECT_TRUE(ScrollRange::acceptsWidth(0, kMax32));
    EXPECT_TRUE(ScrollRange::acceptsWidth(-1, kMax32 - 1));
    EXPECT_FALSE(ScrollRange::acceptsWidth(-1, kMax32));
    EXPECT_FALSE(ScrollRange::acceptsWidth(kMin32, 10));
    EXPECT_TRUE(ScrollRange::acceptsWidth(10, 5));
}

TEST(ScrollRange, ThumbPositionIsProportionalAndStaysOnItsTravel) {
    struct Case {
        int32_t value, minimum, maximum;
        double start, end, expected;
    };
    // Positions stay fractional, as 100 / 3 shows. The last row spans 4,294,967,294, which a
    // 32-bit difference could not hold.
    const Case cases[] = {
        {5, 0, 10, 315, 1315, 815},
        {0, 0, 10, 315, 1315, 315},
        {10, 0, 10, 315, 1315, 1315},
        {10, 0, 10, 0, 1630, 1630},
        {1, 0, 3, 0, 100, 100.0 / 3},
        {-5, -10, 0, 0, 1000, 500},
        // Values outside the range (as a bag may hold them) stay on the travel.
        {50, 0, 10, 315, 1315, 1315},
        {-50, 0, 10, 315, 1315, 315},
        // No span: the start of the travel, never a division by zero.
        {5, 5, 5, 315, 1315, 315},
        {0, 10, 0, 315, 1315, 315},
        {kMax32, kMin32 + 1, kMax32, 0, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScrollRange::thumbPosition(c.value, c.minimum, c.maximum, c.start, c.end),
                         c.expected)
            << c.value;
}

TEST(ScrollRange, DragValuesRoundHalvesToEven) {
    // A vertical bar 1945 twips high with 315-twip buttons and thumb: travel 315 to 1315.
    struct Case {
        double position;
        int32_t expected;
    };
    // One value takes 100 twips, so 365, 465 and 565 stand for 0.5, 1.5 and 2.5 and give 0, 2 and
    // 2. Rounding halves up would give 1, 2 and 3.
    const Case cases[] = {{815, 5}, {365, 0}, {465, 2},   {315, 0}, {1315, 10},
                          {415, 1}, {565, 2}, {1265, 10}, {1215, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(ScrollRange::valueAt(c.position, 315, 1315, 0, 10), c.expected) << c.position;
    // A travel of no length yields no value at all, so callers must test the result before using
    // it.
    EXPECT_FALSE(ScrollRange::valueAt(315, 315, 315, 0, 10));
    EXPECT_EQ(ScrollRange::valueAt(815, 315, 1315, 7, 7), 7);
    // The middle of the full 32-bit range is -0.5, which rounds to the even 0.
    EXPECT_EQ(ScrollRange::valueAt(815, 315, 1315, kMin32, kMax32), 0);
}

TEST(ScrollRange, DragPositionFollowsThePointerWithinTheTravel) {
    struct Case {
        double pointer;
        int32_t grab, start, end, expected;
    };
    // The grab offset is taken off the pointer first: 875 - 60 = 815. The result is a whole
    // number, with halves again going to the even neighbour, so 400.5 gives 400 and 401.5 gives
    // 402.
    const Case cases[] = {
        {875, 60, 315, 1315, 815},
        {5000, 0, 315, 1315, 1315},
        {-400, 0, 315, 1315, 315},
        {400.5, 0, 0, 1000, 400},
        {401.5, 0, 0, 1000, 402},
        // A travel shorter than nothing: the start wins.
        {500, 0, 400, 300, 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollRange::dragPosition(c.pointer, c.grab, c.start, c.end), c.expected)
            << c.pointer;
}

} // namespace
} // namespace korvane
