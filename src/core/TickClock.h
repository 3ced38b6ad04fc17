#pragma once

#include <cstdint>

namespace korvane {

// The system's millisecond tick count. It is fed by the periodic timer interrupt, so it does
// not count every millisecond: it advances in jumps of the timer interval, 1/64 s (15.625 ms,
// so jumps of 15 and 16), and wraps at 2^32. Work paced by it waits for the count to advance
// by sleeping, never by reading it in a loop.
class TickClock {
  public:
    virtual ~TickClock() = default;

    // The count now.
    virtual uint32_t now() = 0;
    // Returns once the count has advanced at least once since the call.
    virtual void waitForAdvance() = 0;

    // The machine's count, taken from its monotonic clock.
    static TickClock& system();

    // The timer interval in nanoseconds (1/64 s).
    static constexpr uint64_t kIntervalNs = 15625000;
    // The count at a time on the monotonic clock: the start of its interval, in whole
    // milliseconds, cut to 32 bits.
    static uint32_t countAt(uint64_t nanoseconds);
};

} // namespace korvane
