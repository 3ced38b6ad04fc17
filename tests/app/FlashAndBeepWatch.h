#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <limits>
#include <vector>

namespace korvane::test {

// Watches a flash-and-beep movie (DiscMovie's) play: its flashes on the screen, at a point of a
// window, and its beeps in the recording of a sound server (signed 16-bit mono samples at `rate`
// a second, which the server appends in blocks as it plays them), on one clock.
//
// The screen is read about once a millisecond, a pixel at a time: a flash showed after the last
// read that was dark and before the first that was white. The recording's samples are heard as they
// are appended: the server plays at its own steady pace, so each sample is heard a fixed time after
// the recording's first, and that time is read off the moments the recording was seen to grow, the
// earliest of which are the closest (a watch that looks late only sees the growth late).
class FlashAndBeepWatch {
  public:
    FlashAndBeepWatch(QString window, QPoint point, QString recording, int rate);

    // Watches for `ms`; once `actAtMs` of them have passed, does `act` (where given).
    void watch(int ms, int actAtMs = -1, const std::function<void()>& act = {});
    // When the act had been done, in the watch's time; 0 without one.
    double actedUntilMs() const { return m_actedUntilMs; }

    // For each flash whose time is known within kFlashWithinMs, how long after it showed its beep
    // was heard (negative where the beep came first), in milliseconds: of the flashes that showed
    // from `fromMs` to `toMs` of the watch.
    std::vector<double>
    beepsAfterFlashes(double fromMs = 0,
                      double toMs = std::numeric_limits<double>::infinity()) const;
    // How many flashes showed.
    int flashes() const { return int(m_flashes.size()); }

    static constexpr double kFlashWithinMs = 10;

  private:
    struct Flash {
        double afterMs = 0;  // the last dark read began then
        double beforeMs = 0; // the first white read had ended then
    };
    // When the recording's first sample was heard, on the watch's clock; NaN without a growth.
    double recordingStartMs() const;

    QString m_window;
    QPoint m_point;
    QString m_recording;
    int m_rate = 0;
    std::vector<Flash> m_flashes;
    double m_actedUntilMs = 0;
    // The moments the recording was seen to grow, with its size before.
    std::vector<std::pair<double, qint64>> m_growths;
};

} // namespace korvane::test
