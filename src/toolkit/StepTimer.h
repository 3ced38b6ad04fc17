#pragma once

#include <cstdint>
#include <functional>

namespace korvane {

// A timer for the steps of moving controls (an animation's frames, a moving text), used as a
// QTimer is. Every step timer of the program runs on one clock, which wakes the program once for
// all the steps due at that moment and sends what they draw to the screen at once
// (GatheredSends): a page with several moving controls costs a wake-up and a send per moment
// at which something moves, not one per control and step.
//
// Each step keeps its own pace: the next one is due an interval after the last one was due, not
// after it ran, so a late wake-up does not slow the step down. Steps missed by a wake-up more
// than an interval late are skipped, not made up, and the pace keeps its phase.
// A timer started outside its own step is due on the clock's grid of 10 ms (the first step
// comes at most that much later), so that timers whose intervals are whole tens of
// milliseconds, such as GIF frame delays, fall due together whenever their paces meet. A step
// due within 2 ms of a wake-up runs in it, the lateness a platform timer may add anyway.
class StepTimer {
  public:
    explicit StepTimer(std::function<void()> onStep);
    ~StepTimer();
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;

    // Milliseconds between steps (at least 0). Changing it restarts a running timer, as a
    // QTimer does; during its own step it sets only the time to the next one.
    void setInterval(int milliseconds);
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    // Starts or restarts the timer: the next step is due one interval from now, or, called
    // during the timer's own step, one interval from the time that step was due.
    void start();
    void start(int milliseconds);
    void stop();
    bool isActive() const { return m_active; }

  private:
    friend class StepClock;

    std::function<void()> m_onStep;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    bool m_inStep = false;
    int64_t m_due = 0;     // nanoseconds on the clock's time base
    int64_t m_stepDue = 0; // when the step that runs now was due
    uint64_t m_serial = 0; // tells this timer from a later one at the same address
};

} // namespace korvane
