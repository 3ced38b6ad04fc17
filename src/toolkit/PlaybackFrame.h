#pragma once

#include "toolkit/PlaybackPipeline.h"

#include <QVideoFrame>

namespace korvane {

// A movie's picture, as the playback pipeline hands it over, copied into a video frame of the
// same layout; an invalid frame for a layout that has none, or planes shorter than the picture.
class PlaybackFrame {
  public:
    static QVideoFrame copy(const PlaybackPicture& picture);
    // The video frame layout of a pipeline's layout name; Format_Invalid for none.
    static QVideoFrameFormat::PixelFormat layout(const char* name);
};

} // namespace korvane
