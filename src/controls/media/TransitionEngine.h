#pragma once

#include <QImage>

#include <cstdint>
#include <functional>

namespace korvane {

class TickClock;

// Replaces the picture a target shows by a new one step by step: wipes, bands from two edges,
// random lines, a split slide and a stretch. Each effect draws every step itself, paced by the
// system's tick count, and returns when the target shows the new picture; the target is
// shown after each step through the refresh callback. One effect runs at a time: a call while
// another draws does nothing. Coordinates are pixels of the target, which keeps its size; the
// source pictures should be at least as large (what lies outside them is left as it was).
class TransitionEngine {
  public:
    using Refresh = std::function<void()>;

    // The program's one engine.
    static TransitionEngine& shared();

    TransitionEngine();

    // The least time in milliseconds of the tick count between the end of one step and the
    // start of the next. The count advances in jumps of the timer interval, so a delay of 1
    // gives one step per jump.
    int32_t stepDelay() const { return m_stepDelay; }
    void setStepDelay(int32_t milliseconds) { m_stepDelay = milliseconds; }
    bool isIdle() const { return !m_running; }
    // The tick count that paces the steps (the system's unless a test gives another); it wraps
    // at 2^32, which the pacing survives.
    void setTickClock(TickClock& clock) { m_clock = &clock; }
    uint32_t lastStepTick() const { return m_lastStepTick; }
    void setLastStepTick(uint32_t tick) { m_lastStepTick = tick; }

    // Direction 1 top to bottom, 2 bottom to top, 4 left to right, 8 right to left.
    void wipe(QImage& target, const QImage& next, int direction, int step, const Refresh& refresh);
    // Mode 1 bands from top and bottom, otherwise from left and right.
    void wipeFromEdges(QImage& target, const QImage& next, int mode, int step,
                       const Refresh& refresh);
    // Mode 1 one-pixel columns, otherwise rows, in an order shuffled from the program's random
    // source; linesPerStepMinusOne + 1 lines a step.
    void randomLines(QImage& target, const QImage& next, int mode, int linesPerStepMinusOne,
                     const Refresh& refresh);
    // Mode 1 the old picture moves up and the new one rises, mode 2 the other way round.
    void splitSlide(QImage& target, const QImage& old, const QImage& next, int mode, int step,
                    const Refresh& refresh);
    // Direction 1 from the left edge, 2 from the right; style 1 squeezes the old picture, 3
    // pushes it, others leave it in place. repeat + 1 sub-steps a refresh.
    void stretchPush(QImage& target, const QImage& old, const QImage& next, int direction, int step,
                     int repeat, int style, const Refresh& refresh);

  private:
    class RunningMark;
    // Sleeps until the step delay has passed since the last step. Never handles events.
    void waitForStep();
    void stepDone(const Refresh& refresh);

    int32_t m_stepDelay = 0;
    bool m_running = false;
    uint32_t m_lastStepTick = 0;
    TickClock* m_clock;
};

} // namespace korvane
