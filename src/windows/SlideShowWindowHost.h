#pragma once

#include <functional>

namespace korvane {

// What the slide-show window asks of the main window and its background music.
struct SlideShowWindowHost {
    std::function<void()> stopBackgroundMusic;
    // Opens the background music's current file again from its start.
    std::function<void()> restartBackgroundMusic;
};

} // namespace korvane
