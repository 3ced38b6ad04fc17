#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

namespace korvane::test {

// A motion-JPEG AVI built from pictures: each frame is a JPEG in a RIFF/AVI container, the
// smallest video GStreamer's AVI demuxer and JPEG decoder read without a video encoder. With
// sound, a mono 16-bit PCM track is interleaved with the frames (each frame carries the samples
// of its own span), so the movie plays pictures and sound together.
struct MjpegAviSound {
    QList<qint16> samples; // mono 16-bit samples
    int sampleRate = 0;    // 0: no sound track
};

// Makes the file's bytes; frame(i) draws frame i of frameCount at the given size.
QByteArray mjpegAvi(int frameCount, int fps, QSize size,
                    const std::function<QImage(int frame)>& frame, const MjpegAviSound& sound = {});

// Writes frames of plain colours (a new hue each frame); the path, or "" when it cannot be
// written.
QString writeMjpegAvi(const QString& path, int frameCount, int fps, QSize size);

// Writes frames of one colour with a silent sound track as long as the pictures (the movie's
// length is its sound's); the path, or "" when it cannot be written.
QString writeSolidMovie(const QString& path, int frameCount, int fps, QSize size, QColor colour);

} // namespace korvane::test
