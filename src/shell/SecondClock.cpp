/*
 * Pairs the wall clock with a steady one, which a change of the system time cannot move, to decide
 * when to reread.
 */
#include "shell/SecondClock.h"

#include <chrono>
#include <utility>

namespace korvane {

namespace {

int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SecondClock::SecondClock() : SecondClock(&QDateTime::currentDateTime, &steadyMilliseconds) {}

SecondClock::SecondClock(WallClock wall, MonotonicMilliseconds monotonic)
    : m_wall(std::move(wall)), m_monotonic(std::move(monotonic)) {}

bool SecondClock::advance() {
    const int64_t monotonic = m_monotonic();
    if (m_read && monotonic < m_secondEndsAt) return false;
    m_now = m_wall();
    // Read at steady time 5000 with the wall clock at 300 ms, the second ends at 5000 + 700 =
    // 5700.
    m_secondEndsAt = monotonic + (1000 - m_now.time().msec());
    m_read = true;
    return true;
}

} // namespace korvane
