#pragma once

#include <QString>

class QVideoFrame;

namespace korvane::test {

// A movie whose every second can be told from its picture: one 160 x 120 frame a second, grey
// level 12 * k in second k with the number k in red, made into a movie of five frames a second
// by GStreamer through gst-launch-1.0 (which scripts/setup installs), as a user would make it.
class RampMovie {
  public:
    enum class Kind { MjpegAvi, H264Mp4 };

    // Writes the movie of `seconds` seconds (at most 21) into `folder` as "ramp.avi" or
    // "ramp.mp4" and returns its path; "" when it could not be made.
    static QString write(Kind kind, const QString& folder, int seconds = 20);

    // The second a frame of the movie shows, from its grey level; -1 for no frame.
    static int secondShown(const QVideoFrame& frame);
};

} // namespace korvane::test
