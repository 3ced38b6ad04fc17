#include "toolkit/Timer.h"

#include "core/TickClock.h"

#include <algorithm>

namespace korvane {

namespace {

// The timer resolution in whole milliseconds, rounded up so that no tick comes early.
constexpr int kResolutionMs = int((TickClock::kIntervalNs + 999'999) / 1'000'000);

} // namespace

Timer::Timer(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setEnabled(bool enabled) {
    m_enabled = enabled;
    restart();
}

bool Timer::setInterval(int milliseconds) {
    if (milliseconds < 0 || milliseconds > 65535) return false;
    m_interval = milliseconds;
    restart();
    return true;
}

void Timer::restart() {
    // Setting either property starts the count afresh, so a script that sets Interval knows the
    // first tick comes a whole interval later.
    m_timer.stop();
    if (m_enabled && m_interval > 0) m_timer.start(std::max(m_interval, kResolutionMs));
}

void Timer::fire() {
    const auto handler = m_handler;
    if (handler) handler();
}

} // namespace korvane
