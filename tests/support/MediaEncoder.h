#pragma once

#include <QString>

namespace korvane::test {

// The kinds of media a disc brings.
enum class MediaKind { Wav, Mp3, Ogg, Wma, Midi, Wmv, Avi };

// Writes a short media file of the kind (a tone, a tune or moving colour bars of 64 x 48): WAV
// and MIDI by hand, the others with GStreamer's own encoders through gst-launch-1.0, which
// scripts/setup installs. False when the file could not be made.
bool writeMedia(MediaKind kind, const QString& path, int milliseconds);

// Runs gst-launch-1.0 on "`source` ! `encoder` ! filesink location=`path`" (the pipeline's
// elements and properties are split at blanks; the path may hold any character). False when the
// encoder failed, hung, or wrote nothing.
bool encodeWithGstreamer(const QString& source, const QString& encoder, const QString& path);

} // namespace korvane::test
