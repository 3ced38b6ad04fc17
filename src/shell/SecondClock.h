#pragma once

#include <QDateTime>

#include <cstdint>
#include <functional>

namespace korvane {

// The local time to the second for texts that show it. Reading the local time looks at the time
// zone file each time, which a timer ticking every millisecond would do a thousand times a
// second for a text that changes once a second; so the time is read again only when the
// monotonic clock says the second it last gave has ended. A change of the system's clock shows
// at the next second's end at the latest.
class SecondClock {
  public:
    using WallClock = std::function<QDateTime()>;
    using MonotonicMilliseconds = std::function<int64_t()>;

    SecondClock();
    // For tests: the two clocks the time is taken from.
    SecondClock(WallClock wall, MonotonicMilliseconds monotonic);

    // Looks at the monotonic clock; true when the local time was read anew, so that texts made
    // from it may have changed.
    bool advance();
    // The local time as last read.
    const QDateTime& now() const { return m_now; }
    // The monotonic clock now, and the moment by it when the second last read ends, in
    // milliseconds.
    int64_t monotonicNow() const { return m_monotonic(); }
    int64_t secondEndsAt() const { return m_secondEndsAt; }

  private:
    WallClock m_wall;
    MonotonicMilliseconds m_monotonic;
    QDateTime m_now;
    int64_t m_secondEndsAt = 0;
    bool m_read = false;
};

} // namespace korvane
