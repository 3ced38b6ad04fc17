#include "toolkit/StepTimerClock.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace korvane {

namespace {

constexpr int64_t kMillisecond = 1'000'000;

class SystemStepTimerClock final : public StepTimerClock {
  public:
    SystemStepTimerClock() {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { woken(); });
    }

    int64_t now() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void wakeAt(int64_t at) override {
        m_at = at;
        const int64_t wait = std::max<int64_t>(0, at - now());
        // The platform timer counts whole milliseconds: rounded up, it never wakes early.
        m_timer.start(int(std::min<int64_t>((wait + kMillisecond - 1) / kMillisecond, INT32_MAX)));
    }

    void cancelWake() override { m_timer.stop(); }

  private:
    // The platform timer may count from a moment a little before the one the wait was taken
    // at: a wake-up that comes early waits for the rest.
    void woken() {
        if (now() < m_at)
            wakeAt(m_at);
        else
            wake();
    }

    QTimer m_timer;
    int64_t m_at = 0;
};

} // namespace

StepTimerClock& StepTimerClock::system() {
    // Never destroyed: a step timer may outlive the objects destroyed at the program's end.
    static SystemStepTimerClock* clock = new SystemStepTimerClock;
    return *clock;
}

} // namespace korvane
