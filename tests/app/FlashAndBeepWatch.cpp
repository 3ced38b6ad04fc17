#include "FlashAndBeepWatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace korvane::test {

namespace {

// A beep's samples reach 6000; the recording is zeros elsewhere.
constexpr int kBeepLoud = 1000;
// A beep's start: a loud sample after this long without one.
constexpr double kQuietBeforeBeepMs = 400;
// A flash and a beep further apart than this are not each other's.
constexpr double kPairedWithinMs = 400;

bool lightEnough(int red, int green, int blue) {
    return red + green + blue > 3 * 128;
}

// Reads one pixel of a window in one request to the X server, so that a read takes one round
// trip (a toolkit's grab takes several, each of which a busy machine can hold up): whether it is
// bright. A window that cannot be read counts as dark.
class PixelReader {
  public:
    PixelReader(const QString& window, QPoint point)
        : m_link(xcb_connect(nullptr, nullptr)), m_window(xcb_window_t(window.toULong())),
          m_point(point) {
        if (xcb_connection_has_error(m_link) == 0)
            m_lsbFirst = xcb_get_setup(m_link)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    }
    ~PixelReader() { xcb_disconnect(m_link); }
    PixelReader(const PixelReader&) = delete;
    PixelReader& operator=(const PixelReader&) = delete;

    bool bright() const {
        if (xcb_connection_has_error(m_link) != 0) return false;
        xcb_generic_error_t* error = nullptr;
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            m_link,
            xcb_get_image(m_link, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, int16_t(m_point.x()),
                          int16_t(m_point.y()), 1, 1, ~0u),
            &error);
        free(error);
        if (reply == nullptr) return false;
        // A true-colour pixel of 24 or 32 bits takes four bytes: blue, green, red from the least.
        bool shown = false;
        if (reply->depth >= 24 && xcb_get_image_data_length(reply) >= 4) {
            const uint8_t* pixel = xcb_get_image_data(reply);
            shown = m_lsbFirst ? lightEnough(pixel[2], pixel[1], pixel[0])
                               : lightEnough(pixel[1], pixel[2], pixel[3]);
        }
        free(reply);
        return shown;
    }

  private:
    xcb_connection_t* m_link;
    xcb_window_t m_window;
    QPoint m_point;
    bool m_lsbFirst = true;
};

} // namespace

FlashAndBeepWatch::FlashAndBeepWatch(QString window, QPoint point, QString recording, int rate)
    : m_window(std::move(window)), m_point(point), m_recording(std::move(recording)), m_rate(rate) {
}

void FlashAndBeepWatch::watch(int ms, int actAtMs, const std::function<void()>& act) {
    QElapsedTimer clock;
    clock.start();
    const auto now = [&] { return clock.nsecsElapsed() / 1e6; };
    const PixelReader reader(m_window, m_point);
    bool wasBright = true;
    double darkSince = -1;
    qint64 size = QFileInfo(m_recording).size();
    while (now() < ms) {
        const double before = now();
        const bool isBright = reader.bright();
        const double after = now();
        if (isBright && !wasBright && darkSince >= 0) m_flashes.push_back({darkSince, after});
        if (!isBright) darkSince = before;
        wasBright = isBright;
        const qint64 grown = QFileInfo(m_recording).size();
        if (grown != size) {
            if (size > 0 && grown > size) m_growths.emplace_back(now(), size);
            size = grown;
        }
        if (act && actAtMs >= 0 && now() >= actAtMs) {
            act();
            actAtMs = -1;
            m_actedUntilMs = now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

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
    qsizetype lastLoud = -quiet - 1;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto sample = qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8));
        if (std::abs(int(sample)) <= kBeepLoud) continue;
        const qsizetype at = i / 2;
        if (at - lastLoud > quiet) beeps.push_back(startMs + at * 1000.0 / m_rate);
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
        if (nearest != beeps.end() && std::abs(*nearest - shownMs) < kPairedWithinMs)
            lags.push_back(*nearest - shownMs);
    }
    return lags;
}

} // namespace korvane::test
