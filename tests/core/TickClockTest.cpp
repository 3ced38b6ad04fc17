#include "core/TickClock.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(TickClockTest, TheCountStandsStillWithinAnIntervalAndJumpsAtItsEnd) {
    struct Case {
        uint64_t nanoseconds;
        uint32_t count;
    };
    const Case cases[] = {
        {0, 0},
        {15624999, 0},                   // still the first interval
        {15625000, 15},                  // the first jump
        {31250000, 31},                  // the second: 16
        {46875000, 46},                  // then 15 again
        {62500000, 62},                  // and 16
        {1000000000, 1000},              // 64 intervals make a second
        {1015624999, 1000},              // the count holds over the whole interval
        {4294967281250000, 4294967281u}, // the last interval before 2^32 ms
        {4294967296875000, 0},           // the count wraps
        {4294967312500000, 16},          // and goes on jumping after the wrap
    };
    for (const Case& c : cases)
        EXPECT_EQ(TickClock::countAt(c.nanoseconds), c.count) << c.nanoseconds;
}

TEST(TickClockTest, WaitingReturnsOnceTheSystemCountHasAdvanced) {
    TickClock& clock = TickClock::system();
    for (int i = 0; i < 3; ++i) {
        const uint32_t before = clock.now();
        clock.waitForAdvance();
        EXPECT_NE(clock.now(), before);
    }
}

} // namespace
} // namespace korvane
