#include "DiscMovie.h"

#include "support/MediaEncoder.h"
#include "support/MediaFixtures.h"
#include "support/avi/MjpegAvi.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>

#include <cmath>

namespace korvane::test {

QByteArray movieWithSound(int toneHz, int amplitude) {
    constexpr int kFrames = 80, kFps = 10, kRate = 8000;
    MjpegAviSound sound;
    sound.sampleRate = kRate;
    for (int i = 0; i < kFrames * kRate / kFps; ++i)
        sound.samples << qint16(amplitude * std::sin(2 * M_PI * toneHz * i / kRate));
    return mjpegAvi(
        kFrames, kFps, QSize(160, 120),
        [](int frame) {
            QImage image(160, 120, QImage::Format_RGB32);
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

bool writeFlashAndBeepMp4(const QString& path) {
    const QString avi = path + QStringLiteral(".avi");
    QFile file(avi);
    const QByteArray movie = flashAndBeepMovie();
    if (!file.open(QIODevice::WriteOnly) || file.write(movie) != movie.size()) return false;
    file.close();
    // Pictures with no frames held back for later ones, so that each shows at its own time.
    const QString transcode =
        QStringLiteral("filesrc location=%1 ! avidemux name=demux demux.video_0 ! queue ! "
                       "jpegdec ! videoconvert ! x264enc tune=zerolatency ! mp4mux name=mux "
                       "demux.audio_0 ! queue ! audioconvert ! audioresample ! "
                       "audio/x-raw,rate=48000 ! avenc_aac ! mux. mux.")
            .arg(avi);
    const bool made = encodeWithGstreamer(transcode, QStringLiteral("queue"), path);
    QFile::remove(avi);
    return made;
}

QRgb movieMiddle(const QString& window) {
    const QImage shot =
        QGuiApplication::primaryScreen()
            ->grabWindow(window.toULongLong(), kMovieLeft, kMovieTop, kMovieWidth, kMovieHeight)
            .toImage();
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
