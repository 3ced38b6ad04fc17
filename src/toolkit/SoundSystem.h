#pragma once

#include "toolkit/PlaybackPipeline.h"

#include <QString>

#include <functional>

class QObject;

namespace korvane {

// The sound system, loaded with the first sound the disc plays (start music and click sounds
// count) or as the disc's click and hover sounds are made ready, never for a run that has none:
// the program's sound module (libkorvane_sound.so beside the executable), and GStreamer with it,
// are opened then on a thread of their own, so that GStreamer's start and its scan of its
// plug-ins never hold the window.
//
// The module makes the players' pipelines. Their sound goes out through the module's relay,
// which keeps the player's time as a real sink does and hands the sound, without ever waiting, to
// an output that opens, plays and closes on a thread of its own. A sound server that is slow,
// never answers or stops answering holds only such a thread; the next sound tries again. The
// window's thread never asks a sound server anything.
class SoundSystem {
  public:
    // The module's file name inside a folder.
    static const char* const kModuleFileName;

    enum class State { NotLoaded, Loading, Ready, Missing };

    // Starts loading the sound system, once; returns at once. Called on the window's thread.
    static void load();
    static State state();
    // The module's maker of playback pipelines once it is loaded; null before, or without it.
    static MakePlaybackPipeline pipelineMaker();
    // Calls `loaded` on the window's thread once the load has ended (ready or missing), unless
    // `context` is gone by then; at once when it has ended already.
    static void whenLoaded(QObject* context, std::function<void()> loaded);
    // Adds a folder to the module's search (the build's folder for test programs).
    static void addSearchFolder(const QString& folder);
};

} // namespace korvane
