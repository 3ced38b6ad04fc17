/*
 * Makes sound files from a computed sine wave and waits for conditions while keeping Qt's events
 * flowing. The sound needs no encoder: a header is written first, with sizes worked out from the
 * sample count, and the samples follow.
 */
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cmath>

namespace korvane::test {

QString writeToneWav(const QString& path, int milliseconds, int sampleRate, double hertz) {
    const quint32 samples = quint32(qint64(sampleRate) * milliseconds / 1000);
    const quint32 dataBytes = samples * 2;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36. One second at
    // 8000 Hz has 8000 samples, 16000 data bytes and a size of 16036.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(sampleRate) << quint32(sampleRate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(dataBytes);
    for (quint32 i = 0; i < samples; ++i) {
        out << qint16(std::lround(800.0 * std::sin(2.0 * M_PI * hertz * i / sampleRate)));
    }
    return path;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace korvane::test
