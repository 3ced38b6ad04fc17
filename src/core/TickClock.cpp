/*
 * Cuts the monotonic clock into 1/64 s intervals and takes both the count and the moment to wake
 * from the interval number, so a waiter sleeps until the count changes.
 */
#include "core/TickClock.h"

#include <cerrno>
#include <ctime>

namespace korvane {

namespace {

uint64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

class MonotonicTickClock final : public TickClock {
  public:
    uint32_t now() override { return countAt(monotonicNanoseconds()); }

    void waitForAdvance() override {
        // The next jump is the start of the next interval; the thread sleeps until then.
        const uint64_t next = (monotonicNanoseconds() / kIntervalNs + 1) * kIntervalNs;
        timespec until{};
        until.tv_sec = time_t(next / 1000000000u);
        until.tv_nsec = long(next % 1000000000u);
        // The deadline is absolute, so resuming after a signal does not lengthen the wait.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
};

} // namespace

uint32_t TickClock::countAt(uint64_t nanoseconds) {
    // 25 ms lies in interval 1 and gives 15; 32 ms lies in interval 2 and gives 31.
    const uint64_t interval = nanoseconds / kIntervalNs;
    return uint32_t(interval * kIntervalNs / 1000000u);
}

TickClock& TickClock::system() {
    static MonotonicTickClock clock;
    return clock;
}

} // namespace korvane
