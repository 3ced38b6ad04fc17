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
// Two rules set when a step is due. A repeating timer keeps its grid, as the platform's
// periodic timer did: its steps are due at its first step plus whole paces, and a late wake-up
// runs one step, the next coming at the next grid point, so lateness and drawing time do not
// add up from step to step; the grid points that a wake-up later than a pace missed are
// dropped, never made up by a burst (a wake-up runs at most one step of a timer). A timer
// started again during its own step (an animation's frame, which sets the time to the next
// frame there) is held at least its interval: its next step is due an interval after the
// moment the wake-up that ran it sent its drawing to the screen, so a late wake-up or a slow
// step delays the steps after it and never shortens the one shown.
//
// Intervals shorter than the timer resolution (TickClock::kIntervalNs, 1/64 s), 0 included,
// run at that resolution, as the platform the pages were made for ran them; a page of many
// such timers then costs a wake-up per tick, not a busy processor. Sharing a wake-up may delay
// a step, never bring it forward, and moves no grid: a wake-up for a step waits up to 2 ms for
// the steps due just after it, which keeps timers whose paces meet in step when the machine's
// wake-ups come late by various amounts. A timer started outside its own step is due on the
// clock's grid of 10 ms (the first step comes at most that much later), so that timers whose
// intervals are whole tens of milliseconds, such as GIF frame delays, fall due together
// whenever their paces meet.
// The time is the StepTimerClock's; tests put in one they step by hand.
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
    // during the timer's own step, one interval from the moment that step's drawing is sent.
    void start();
    void start(int milliseconds);
    void stop();
    bool isActive() const { return m_active; }

  private:
    friend class StepClock;

    // The time between steps in nanoseconds: the interval, at least the timer resolution.
    int64_t pace() const;

    std::function<void()> m_onStep;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    bool m_inStep = false;
    // The next step counts from the end of the wake-up that runs this one, not from the grid.
    bool m_fromSend = false;
    int64_t m_due = 0;     // nanoseconds on the clock's time base
    uint64_t m_serial = 0; // tells this timer from a later one at the same address
};

} // namespace korvane
