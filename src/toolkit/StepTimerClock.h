#pragma once

#include <cstdint>

namespace korvane {

// The time the step timers keep and the one wake-up their clock asks for. The program runs on
// the machine's monotonic clock; a test puts in a clock it steps by hand, so that the pace of
// the steps is exact whatever the machine's load.
class StepTimerClock {
  public:
    virtual ~StepTimerClock() = default;

    // Nanoseconds on a monotonic time base.
    virtual int64_t now() = 0;
    // Asks for one wake-up at `at` or later, never earlier, in place of the one asked for
    // before; at that wake-up the clock calls wake().
    virtual void wakeAt(int64_t at) = 0;
    // Drops the wake-up asked for.
    virtual void cancelWake() = 0;

    // The machine's clock: its monotonic time and a platform timer.
    static StepTimerClock& system();
    // Makes `clock` the time of every step timer. A running timer keeps the time left to its
    // next step.
    static void use(StepTimerClock& clock);

  protected:
    // Runs every step due now.
    static void wake();
};

} // namespace korvane
