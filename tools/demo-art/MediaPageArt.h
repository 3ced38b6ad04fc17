#pragma once

#include <QByteArray>
#include <QDir>

#include <vector>

// The media of the demo's "Media" page, made at build time: a short background tune for the
// music folder, a longer tune with moving pictures the page plays as its movie (a motion-JPEG AVI),
// a PDF guide of three pages, and a small local web page. Written under Data/ of the output folder;
// false when a file cannot be written.
namespace MediaPageArt {

bool write(const QDir& out);

// A mono 16-bit WAV of a melody: each note (a frequency in Hz, 0 for a rest) lasts beat seconds.
// Other pages make their music with it too.
QByteArray tuneWav(const std::vector<double>& notes, double beat);
// Writes a file, making its folder; false (with a message) when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace MediaPageArt
