#pragma once

#include "toolkit/PlaybackPipeline.h"

#include <QVideoFrame>

namespace korvane {

// A movie's picture, as the playback pipeline hands it over, copied into a video frame of the
// picture's size and, where the video library's frame of that layout holds it whole, of the same
// layout (a planar or semi-planar YCbCr picture otherwise goes into packed 4:2:2, whose pixels
// show the same); an invalid frame for a layout that has none, or planes shorter than the
// picture.
class PlaybackFrame {
  public:
    static QVideoFrame copy(const PlaybackPicture& picture);
    // The video frame layout of a pipeline's layout name; Format_Invalid for none.
    static QVideoFrameFormat::PixelFormat layout(const char* name);
};

} // namespace korvane
