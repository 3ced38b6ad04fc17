#pragma once

#include "toolkit/StepTimerClock.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace korvane::test {

// The step timers' time for one scope, moved on by the test alone: a wake-up comes when the test
// moves the time past the moment asked for, late by `lateness`. A step keeps the program busy by
// passing time itself, or after its wake-up by `busyAfterWakeUp`. The time starts at 0.
class SteppedStepTimerClock : public StepTimerClock {
  public:
    static constexpr int64_t kMs = 1'000'000;

    SteppedStepTimerClock() { use(*this); }
    ~SteppedStepTimerClock() override { use(system()); }
    SteppedStepTimerClock(const SteppedStepTimerClock&) = delete;
    SteppedStepTimerClock& operator=(const SteppedStepTimerClock&) = delete;

    int64_t now() override { return m_now; }
    void wakeAt(int64_t at) override {
        m_armed = true;
        m_at = at;
    }
    void cancelWake() override { m_armed = false; }

    // Moves the time on to `until`, waking the step timers at each wake-up asked for on the way.
    void advanceTo(int64_t until) {
        while (m_armed && std::max(m_now, m_at + lateness) <= until) {
            m_armed = false;
            m_now = std::max(m_now, m_at + lateness);
            ++wakeUps;
            wake();
            m_now += std::exchange(busyAfterWakeUp, 0);
            if (woken) woken();
        }
        m_now = std::max(m_now, until);
    }
    // The program is busy for a while, inside a step or between wake-ups.
    void pass(int64_t nanoseconds) { m_now += nanoseconds; }

    int64_t lateness = 0;        // of every wake-up
    int64_t busyAfterWakeUp = 0; // once, after the wake-up that runs now
    int wakeUps = 0;
    std::function<void()> woken; // after each wake-up's steps

  private:
    int64_t m_now = 0;
    int64_t m_at = 0;
    bool m_armed = false;
};

} // namespace korvane::test
