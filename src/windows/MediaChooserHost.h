#pragma once

#include <QRectF>

#include <functional>

namespace korvane {

class MediaPlayer;

// What the media chooser asks of the main window: its background music, its page movie player
// and the page's movie area (twips).
struct MediaChooserHost {
    std::function<void()> stopBackgroundMusic;
    std::function<MediaPlayer*()> pageMovie;
    std::function<QRectF()> movieArea;
};

} // namespace korvane
