#pragma once

#include <QString>

namespace korvane {

class MediaPipeline;

// The click and hover sounds: short wave files, each played by a media player of its own, kept
// for the run, through the same sound outputs as music and movies, so that they are heard
// wherever music is. A sound starts at once and plays while the program goes on; playing it
// again restarts it. The actions after a click do not wait for its sound to end: a wait would
// have to run the event loop inside every click, so the sound plays alongside them.
class WaveSound {
  public:
    static void play(const QString& nativePath);
    // Makes the sound's player and opens its file now, with the sound system the first player
    // loads, all on threads of their own: the first play then starts as soon as later ones do,
    // instead of after the sound system's load and the file's open. Returns at once.
    static void prepare(const QString& nativePath);

  private:
    // The sound's player, made with its file on first use; null without an application.
    static MediaPipeline* player(const QString& nativePath);
};

} // namespace korvane
