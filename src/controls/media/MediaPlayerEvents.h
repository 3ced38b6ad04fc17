#pragma once

#include <functional>

namespace korvane {

// What a media player reports to its host, in the order the player declares them. Each Boolean
// tells what happened: a user stop, a user pause, the natural end, or that the media runs.
struct MediaPlayerEvents {
    std::function<void(bool userStop)> OnUserStop;
    std::function<void(bool userPause)> OnUserPause;
    std::function<void(bool finished)> OnFinished;
    std::function<void(bool running)> movierun;
    std::function<void()> DblClick;
};

} // namespace korvane
