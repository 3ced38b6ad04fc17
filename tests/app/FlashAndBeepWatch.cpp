/*
 * Measures how long after a movie's flashes its beeps are heard. While watch() runs, it only notes
 * the times around each flash and the moments the recording grew; beepsAfterFlashes() works out
 * the rest afterwards, reading the recording, placing its samples on the watch's clock through
 * recordingStartMs() and pairing each flash with the nearest beep. The recording must therefore
 * still be there when the lags are asked for. Each call of watch() starts the clock anew but adds
 * to the same lists, so one object serves one watch.
 */
#include "FlashAndBeepWatch.h"

#include "support/ui/ScreenReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

namespace korvane::test {

namespace {

// A beep's samples reach 6000; the recording is zeros elsewhere.
constexpr int kBeepLoud = 1000;
// A beep's start: a loud sample after this long without one.
constexpr double kQuietBeforeBeepMs = 400;
// A flash and a beep further apart than this are not each other's.
constexpr double kPairedWithinMs = 400;

bool bright(QRgb colour) {
    return qRed(colour) + qGreen(colour) + qBlue(colour) > 3 * 128;
}

} // namespace

FlashAndBeepWatch::FlashAndBeepWatch(QString window, QPoint point, QString recording, int rate)
    : m_window(std::move(window)), m_point(point), m_recording(std::move(recording)), m_rate(rate) {
}

void FlashAndBeepWatch::watch(int ms, int actAtMs, const std::function<void()>& act) {
    QElapsedTimer clock;
    clock.start();
    const auto now = [&] { return clock.nsecsElapsed() / 1e6; };
    const ScreenReader screen;
    const auto window = xcb_window_t(m_window.toULong());
    // Starting as bright keeps a screen that is already white from counting as a flash: a dark
    // read has to come first.
    bool wasBright = true;
    double darkSince = -1;
    qint64 size = QFileInfo(m_recording).size();
    while (now() < ms) {
        const double before = now();
        const std::optional<QRgb> shown = screen.pixel(window, m_point);
        const bool isBright = shown && bright(*shown);
        const double after = now();
        if (isBright && !wasBright && darkSince >= 0) m_flashes.push_back({darkSince, after});
        if (!isBright) darkSince = before;
        wasBright = isBright;
        const qint64 grown = QFileInfo(m_recording).size();
        if (grown != size) {
            // A file's first growth from empty gives no entry, and neither does a file that
            // shrank; only the size is taken over.
            if (size > 0 && grown > size) m_growths.emplace_back(now(), size);
            size = grown;
        }
        // The act runs inside the loop, so neither screen nor recording is read until it returns.
        // Setting actAtMs to -1 keeps it to one run.
        if (act && actAtMs >= 0 && now() >= actAtMs) {
            act();
            actAtMs = -1;
            m_actedUntilMs = now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Each growth gives an estimate: at 96000 samples a second, 19200 bytes before it are 9600 samples
// or 100 ms, so a growth seen at 350 ms puts the start at 250 ms. The smallest estimate wins.
double FlashAndBeepWatch::recordingStartMs() const {
    double start = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [atMs, sizeBefore] : m_growths) {
        // The growth's first sample was heard as it was appended, at the earliest.
        const double startMs = atMs - double(sizeBefore / 2) * 1000.0 / m_rate;
        if (std::isnan(start) || startMs < start) start = startMs;
    }
    return start;
}

std::vector<double> FlashAndBeepWatch::beepsAfterFlashes(double fromMs, double toMs) const {
    const double startMs = recordingStartMs();
    if (std::isnan(startMs)) return {};
    QFile file(m_recording);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<double> beeps;
    const qsizetype quiet = qsizetype(kQuietBeforeBeepMs * m_rate / 1000);
    // Lets a loud sample at index 0 begin a beep, as its distance is then quiet + 1.
    qsizetype lastLoud = -quiet - 1;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (std::abs(int(sample)) <= kBeepLoud) continue;
        const qsizetype at = i / 2;
        if (at - lastLoud > quiet) beeps.push_back(startMs + at * 1000.0 / m_rate);
        // Moved on by every loud sample, so the zero crossings within a beep do not begin another.
        lastLoud = at;
    }
    std::vector<double> lags;
    for (const Flash& flash : m_flashes) {
        if (flash.beforeMs - flash.afterMs > kFlashWithinMs) continue;
        const double shownMs = (flash.afterMs + flash.beforeMs) / 2;
        if (shownMs < fromMs || shownMs >= toMs) continue;
        const auto nearest = std::min_element(beeps.begin(), beeps.end(), [&](double a, double b) {
            return std::abs(a - shownMs) < std::abs(b - shownMs);
        });
        // Without beeps, min_element gives end(), and the flash adds no lag.
        if (nearest != beeps.end() && std::abs(*nearest - shownMs) < kPairedWithinMs)
            lags.push_back(*nearest - shownMs);
    }
    return lags;
}

} // namespace korvane::test
