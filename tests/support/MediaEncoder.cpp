#include "support/MediaEncoder.h"

#include "support/MediaFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>

namespace korvane::test {

namespace {

// A format-0 standard MIDI file: a piano playing quarter notes at the default 120 beats a
// minute (96 ticks, half a second, each).
bool writeMidi(const QString& path, int milliseconds) {
    QByteArray track("\x00\xC0\x00", 3);
    const int notes = std::max(1, milliseconds / 500);
    for (int i = 0; i < notes; ++i) {
        const char pitch = char(60 + (i * 4) % 12);
        track += QByteArray("\x00\x90", 2) + pitch + char(0x64);
        track += QByteArray("\x60\x80", 2) + pitch + char(0x00);
    }
    track += QByteArray("\x00\xFF\x2F\x00", 4);
    QByteArray file("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    file += "MTrk";
    const auto size = quint32(track.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file += char((size >> shift) & 0xFF);
    file += track;
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

} // namespace

bool encodeWithGstreamer(const QString& source, const QString& encoder, const QString& path) {
    // No fault handler: a crashing encoder ends at once instead of waiting for a debugger.
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("--no-fault")};
    arguments += (source + QStringLiteral(" ! ") + encoder + QStringLiteral(" ! filesink"))
                     .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    arguments << QStringLiteral("location=") + path;
    QProcess process;
    process.start(QStringLiteral("gst-launch-1.0"), arguments);
    // Generous: a loaded machine encodes slowly, and a hung encoder is ended.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           QFileInfo(path).size() > 0;
}

bool writeMedia(MediaKind kind, const QString& path, int milliseconds) {
    // Sound in buffers of 1000 samples (the WMA encoder of some versions crashes on other
    // sizes), pictures at ten frames a second.
    const QString tone = QStringLiteral("audiotestsrc num-buffers=%1 samplesperbuffer=1000 ! "
                                        "audio/x-raw,rate=22050,channels=1 ! audioconvert")
                             .arg(std::max(1, int(qint64(milliseconds) * 22050 / 1000 / 1000)));
    const QString bars = QStringLiteral("videotestsrc num-buffers=%1 ! "
                                        "video/x-raw,width=64,height=48,framerate=10/1 ! "
                                        "videoconvert")
                             .arg(std::max(1, milliseconds / 100));
    switch (kind) {
    case MediaKind::Wav:
        return !writeToneWav(path, milliseconds).isEmpty();
    case MediaKind::Midi:
        return writeMidi(path, milliseconds);
    case MediaKind::Mp3:
        return encodeWithGstreamer(tone, QStringLiteral("lamemp3enc"), path);
    case MediaKind::Ogg:
        return encodeWithGstreamer(tone, QStringLiteral("vorbisenc ! oggmux"), path);
    case MediaKind::Wma:
        return encodeWithGstreamer(tone, QStringLiteral("avenc_wmav2 ! asfmux"), path);
    case MediaKind::Wmv:
        return encodeWithGstreamer(bars, QStringLiteral("avenc_wmv2 ! asfmux"), path);
    case MediaKind::Avi:
        return encodeWithGstreamer(bars, QStringLiteral("jpegenc ! avimux"), path);
    }
    return false;
}

} // namespace korvane::test
