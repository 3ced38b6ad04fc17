#pragma once

#include <QString>

namespace korvane {

// The click and hover sounds: short wave files, each played by a media player of its own, kept
// for the run, through the same sound outputs as music and movies, so that they are heard
// wherever music is. A sound starts at once and plays while the program goes on; playing it
// again restarts it. The actions after a click do not wait for its sound to end: a wait would
// have to run the event loop inside every click, so the sound plays alongside them.
class WaveSound {
  public:
    static void play(const QString& nativePath);
};

} // namespace korvane
