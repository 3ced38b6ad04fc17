#pragma once

#include <functional>

namespace korvane {

// What the intro movie window asks of the main window and its background music.
struct IntroWindowHost {
    std::function<void()> stopBackgroundMusic;
    // Restarts the background music from the first file of its list.
    std::function<void()> restartBackgroundMusic;
    // The main window's left position (twips), opacity (0 to 255) and visibility.
    std::function<void(float left)> setMainLeft;
    std::function<void(int opacity)> setMainOpacity;
    std::function<void()> showMain;
};

} // namespace korvane
