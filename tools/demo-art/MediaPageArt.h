#pragma once

#include <QDir>

// The media of the demo's "Media" page, made at build time: a short background tune for the
// music folder, a longer tune with moving pictures the page plays as its movie (a motion-JPEG AVI),
// a PDF guide of three pages, and a small local web page. Written under Data/ of the output folder;
// false when a file cannot be written.
namespace MediaPageArt {

bool write(const QDir& out);

} // namespace MediaPageArt
