#include "toolkit/StepTimer.h"

#include "toolkit/GatheredSends.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <unordered_set>
#include <utility>
#include <vector>

namespace korvane {

namespace {

constexpr int64_t kMillisecond = 1'000'000;
constexpr int64_t kGrid = 10 * kMillisecond;
constexpr int64_t kShared = 2 * kMillisecond;

int64_t now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The step after one due at `due`, keeping the pace. Steps the pace has fallen behind by `at`
// are skipped, and the next one keeps the phase: a timer whose steps met another's on the grid
// goes on meeting it after a slow moment.
int64_t nextDue(int64_t due, int interval, int64_t at) {
    const int64_t step = int64_t(interval) * kMillisecond;
    const int64_t next = due + step;
    if (next > at) return next;
    if (step == 0) return at;
    return next + ((at - next) / step + 1) * step;
}

} // namespace

// The one clock of the step timers: a platform timer armed for the earliest step due, and at its
// wake-up every step due then, in the order they fell due, with their sends gathered.
class StepClock {
  public:
    static StepClock& instance() {
        // Never destroyed: a timer may outlive the objects destroyed at the program's end.
        static StepClock* clock = new StepClock;
        return *clock;
    }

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

  private:
    StepClock() {
        m_wake.setSingleShot(true);
        m_wake.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_wake, &QTimer::timeout, [this] { wake(); });
    }

    bool alive(StepTimer* timer, uint64_t serial) const {
        return m_timers.count(timer) != 0 && timer->m_serial == serial;
    }

    void arm() {
        int64_t earliest = INT64_MAX;
        for (const StepTimer* timer : m_timers)
            if (timer->m_active) earliest = std::min(earliest, timer->m_due);
        if (earliest == INT64_MAX) {
            m_wake.stop();
            return;
        }
        if (m_wake.isActive() && earliest == m_armedFor) return;
        m_armedFor = earliest;
        const int64_t wait = std::max<int64_t>(0, earliest - now());
        m_wake.start(int((wait + kMillisecond - 1) / kMillisecond));
    }

    void wake() {
        const int64_t at = now();
        std::vector<std::pair<StepTimer*, uint64_t>> due;
        for (StepTimer* timer : m_timers)
            if (timer->m_active && timer->m_due <= at + kShared)
                due.emplace_back(timer, timer->m_serial);
        std::sort(due.begin(), due.end(),
                  [](const auto& a, const auto& b) { return a.first->m_due < b.first->m_due; });
        m_stepping = true;
        {
            GatheredSends gathered;
            // A step may stop, start or destroy any timer, its own too.
            for (const auto& [timer, serial] : due)
                if (alive(timer, serial) && timer->m_active) step(*timer, at);
        }
        m_stepping = false;
        arm();
    }

    void step(StepTimer& timer, int64_t at) {
        timer.m_stepDue = timer.m_due;
        if (timer.m_singleShot)
            timer.m_active = false;
        else
            timer.m_due = nextDue(timer.m_stepDue, timer.m_interval, at);
        timer.m_inStep = true;
        const uint64_t serial = timer.m_serial;
        timer.m_onStep();
        if (alive(&timer, serial)) timer.m_inStep = false;
    }

    std::unordered_set<StepTimer*> m_timers;
    QTimer m_wake;
    int64_t m_armedFor = 0;
    uint64_t m_serials = 0;
    bool m_stepping = false;
};

StepTimer::StepTimer(std::function<void()> onStep) : m_onStep(std::move(onStep)) {
    m_serial = StepClock::instance().add(this);
}

StepTimer::~StepTimer() {
    StepClock::instance().remove(this);
}

void StepTimer::setInterval(int milliseconds) {
    m_interval = std::max(0, milliseconds);
    if (m_active) start();
}

void StepTimer::start() {
    m_active = true;
    const int64_t at = now();
    if (m_inStep) {
        m_due = nextDue(m_stepDue, m_interval, at);
    } else {
        const int64_t due = at + m_interval * kMillisecond;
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
    StepClock::instance().changed();
}

} // namespace korvane
