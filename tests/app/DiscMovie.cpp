/*
 * Builds AVI test movies in memory, has one recoded through GStreamer, and tells from the screen
 * whether a movie plays. Both makers fill the sound track first, then hand it to mjpegAvi with a
 * callback that draws each picture from its frame number alone, so picture and sound agree only
 * through the frame rate and the sample rate. moviePlays polls movieMiddle, which grabs the
 * movie's place from the display server, until enough different colours were seen.
 */
#include "DiscMovie.h"

#include "support/MediaEncoder.h"
#include "support/MediaFixtures.h"
#include "support/avi/MjpegAvi.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>

#include <cmath>

namespace korvane::test {

QByteArray movieWithSound(int toneHz, int amplitude, int rate) {
    constexpr int kFrames = 80, kFps = 10;
    MjpegAviSound sound;
    sound.sampleRate = rate;
    for (int i = 0; i < kFrames * rate / kFps; ++i)
        sound.samples << qint16(amplitude * std::sin(2 * M_PI * toneHz * i / rate));
    return mjpegAvi(
        kFrames, kFps, QSize(160, 120),
        [](int frame) {
            QImage image(160, 120, QImage::Format_RGB32);
            // 37 and 360 share no factor, so the 80 hues all differ: frame 9 has hue 333, frame 10
            // has 370 % 360 = 10.
            image.fill(QColor::fromHsv((frame * 37) % 360, 255, 255));
            return image;
        },
        sound);
}

QByteArray flashAndBeepMovie() {
    constexpr int kSeconds = 10, kFps = 25, kFlashFrames = 2, kRate = 8000, kBeepMs = 100;
    MjpegAviSound sound;
    sound.sampleRate = kRate;
    for (int i = 0; i < kSeconds * kRate; ++i) {
        // At 8000 samples a second a beep is the first 800 samples of a second; second 0 is left
        // out, as frames below kFps are in the pictures.
        const bool beep = i >= kRate && i % kRate < kBeepMs * kRate / 1000;
        sound.samples << qint16(beep ? 6000 * std::sin(2 * M_PI * 1000 * i / kRate) : 0);
    }
    return mjpegAvi(
        kSeconds * kFps, kFps, QSize(160, 120),
        [](int frame) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(frame >= kFps && frame % kFps < kFlashFrames ? Qt::white : Qt::black);
            return image;
        },
        sound);
}

bool transcodeMovie(const QString& from, const QString& to, const QString& pictures,
                    const QString& sound, const QString& muxer) {
    // Queues without bounds: a muxer that waits for one stream while the other's queue is full
    // would hold the run for good.
    const QString queue =
        QStringLiteral("queue max-size-time=0 max-size-buffers=0 max-size-bytes=0");
    // The queue fills %2 in both branches. The first "mux." takes the sound, the second opens a
    // new chain at the muxer's output.
    const QString transcode =
        QStringLiteral("filesrc location=%1 ! avidemux name=demux demux.video_0 ! %2 ! jpegdec ! "
                       "videoconvert ! %3 ! %4 name=mux demux.audio_0 ! %2 ! audioconvert ! "
                       "audioresample ! %5 ! mux. mux.")
            .arg(from, queue, pictures, muxer, sound);
    return encodeWithGstreamer(transcode, QStringLiteral("queue"), to);
}

QRgb movieMiddle(const QString& window) {
    const QImage shot =
        QGuiApplication::primaryScreen()
            ->grabWindow(window.toULongLong(), kMovieLeft, kMovieTop, kMovieWidth, kMovieHeight)
            .toImage();
    // A failed grab reads as black, which moviePlays does not count as a colour.
    if (shot.isNull()) return 0;
    return shot.pixel(shot.width() / 2, shot.height() / 2) & 0xffffffu;
}

bool moviePlays(const QString& window) {
    QSet<QRgb> shown;
    return waitUntil([&] {
        const QRgb middle = movieMiddle(window);
        // The movie's frames are bright colours; the page is white and the place black.
        if (qRed(middle) + qGreen(middle) + qBlue(middle) > 0 && middle != 0xffffffu)
            shown.insert(middle);
        return shown.size() >= 3;
    });
}

} // namespace korvane::test
