#pragma once

#include <QString>

namespace korvane {

// The click and hover sounds: short wave files played through Qt Multimedia. A sound starts at
// once and plays while the program goes on; playing it again restarts it. The design waits for
// a sound to end before the actions that follow it run, but a wait here would have to run the
// event loop inside every click, so the sound plays alongside instead.
class WaveSound {
  public:
    static void play(const QString& nativePath);
};

} // namespace korvane
