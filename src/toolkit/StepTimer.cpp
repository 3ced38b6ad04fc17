#include "toolkit/StepTimer.h"

#include "core/TickClock.h"
#include "toolkit/GatheredSends.h"
#include "toolkit/StepTimerClock.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace korvane {

namespace {

constexpr int64_t kMillisecond = 1'000'000;
constexpr int64_t kGrid = 10 * kMillisecond;
constexpr int64_t kShared = 2 * kMillisecond;

} // namespace

// The one clock of the step timers: one wake-up asked for the earliest step due, and at it every
// step due then, in the order they fell due, with their sends gathered.
class StepClock {
  public:
    static StepClock& instance() {
        // Never destroyed: a timer may outlive the objects destroyed at the program's end.
        static StepClock* clock = new StepClock;
        return *clock;
    }

    int64_t now() const { return m_clock->now(); }

    uint64_t add(StepTimer* timer) {
        m_timers.insert(timer);
        return ++m_serials;
    }
    void remove(StepTimer* timer) {
        m_timers.erase(timer);
        changed();
    }
    // A timer was started, stopped or given another due time.
    void changed() {
        if (!m_stepping) arm();
    }

    void use(StepTimerClock& clock) {
        if (&clock == m_clock) return;
        const int64_t shift = clock.now() - m_clock->now();
        m_clock->cancelWake();
        m_armed = false;
        for (StepTimer* timer : m_timers)
            timer->m_due += shift;
        m_clock = &clock;
        changed();
    }

    void wake() {
        m_armed = false;
        const int64_t at = m_clock->now();
        std::vector<std::pair<StepTimer*, uint64_t>> due;
        for (StepTimer* timer : m_timers)
            if (timer->m_active && timer->m_due <= at) due.emplace_back(timer, timer->m_serial);
        std::sort(due.begin(), due.end(),
                  [](const auto& a, const auto& b) { return a.first->m_due < b.first->m_due; });
        m_stepping = true;
        {
            GatheredSends gathered;
            // A step may stop, start or destroy any timer, its own too.
            for (const auto& [timer, serial] : due)
                if (alive(timer, serial) && timer->m_active) step(*timer, at);
        }
        // What the steps drew is on the screen now: the timers started again in their steps
        // count from here.
        const int64_t sent = m_clock->now();
        for (const auto& [timer, serial] : due) {
            if (!alive(timer, serial) || !timer->m_fromSend) continue;
            timer->m_fromSend = false;
            timer->m_due = sent + timer->pace();
        }
        m_stepping = false;
        arm();
    }

  private:
    StepClock() = default;

    bool alive(StepTimer* timer, uint64_t serial) const {
        return m_timers.count(timer) != 0 && timer->m_serial == serial;
    }

    void arm() {
        int64_t earliest = INT64_MAX;
        for (const StepTimer* timer : m_timers)
            if (timer->m_active) earliest = std::min(earliest, timer->m_due);
        if (earliest == INT64_MAX) {
            if (m_armed) m_clock->cancelWake();
            m_armed = false;
            return;
        }
        // The wake-up waits for the steps due just after the earliest, so that they share it.
        int64_t wakeAt = earliest;
        for (const StepTimer* timer : m_timers)
            if (timer->m_active && timer->m_due <= earliest + kShared)
                wakeAt = std::max(wakeAt, timer->m_due);
        if (m_armed && wakeAt == m_armedFor) return;
        m_armed = true;
        m_armedFor = wakeAt;
        m_clock->wakeAt(wakeAt);
    }

    // Runs one step of `timer` at the wake-up of `at`.
    void step(StepTimer& timer, int64_t at) {
        if (timer.m_singleShot) {
            timer.m_active = false;
        } else {
            // A repeating timer's next step is its next grid point after this wake-up: the one
            // after the step it runs, or, when the wake-up came later than that, the first one
            // still ahead, the points it missed being dropped.
            const int64_t pace = timer.pace();
            int64_t next = timer.m_due + pace;
            if (next <= at) next += ((at - next) / pace + 1) * pace;
            timer.m_due = next;
        }
        timer.m_inStep = true;
        const uint64_t serial = timer.m_serial;
        timer.m_onStep();
        if (alive(&timer, serial)) timer.m_inStep = false;
    }

    StepTimerClock* m_clock = &StepTimerClock::system();
    std::unordered_set<StepTimer*> m_timers;
    bool m_armed = false;
    int64_t m_armedFor = 0;
    uint64_t m_serials = 0;
    bool m_stepping = false;
};

void StepTimerClock::use(StepTimerClock& clock) {
    StepClock::instance().use(clock);
}

void StepTimerClock::wake() {
    StepClock::instance().wake();
}

StepTimer::StepTimer(std::function<void()> onStep) : m_onStep(std::move(onStep)) {
    m_serial = StepClock::instance().add(this);
}

StepTimer::~StepTimer() {
    StepClock::instance().remove(this);
}

int64_t StepTimer::pace() const {
    return std::max<int64_t>(int64_t(m_interval) * kMillisecond, TickClock::kIntervalNs);
}

void StepTimer::setInterval(int milliseconds) {
    m_interval = std::max(0, milliseconds);
    if (m_active) start();
}

void StepTimer::start() {
    m_active = true;
    const int64_t at = StepClock::instance().now();
    // In its own step the time is taken again once the wake-up has sent what its steps drew.
    m_fromSend = m_inStep;
    if (m_inStep) {
        m_due = at + pace();
    } else {
        const int64_t due = at + pace();
        m_due = (due + kGrid - 1) / kGrid * kGrid;
    }
    StepClock::instance().changed();
}

void StepTimer::start(int milliseconds) {
    m_interval = std::max(0, milliseconds);
    start();
}

void StepTimer::stop() {
    if (!m_active) return;
    m_active = false;
    m_fromSend = false;
    StepClock::instance().changed();
}

} // namespace korvane
