#pragma once

#include <QString>

class QAudioOutput;
class QObject;

namespace korvane {

// The sound system, loaded with the first sound the disc plays (start music and click sounds
// count), never for a run that plays none: GStreamer and the program's sound module
// (libkorvane_sound.so beside the executable) are opened then, on the window's thread, before
// the first player is made.
//
// Every sound goes out the same way: the players' automatic audio sink is the module's relay,
// which keeps the player's time as a real sink does and hands the sound, without ever waiting, to
// an output that opens, plays and closes on a thread of its own. A sound server that is slow,
// never answers or stops answering holds only such a thread; the next sound tries again. The
// window's thread never asks a sound server anything: neither the servers' device lists nor a
// stream of its own.
class SoundSystem {
  public:
    // The module's file name inside a folder.
    static const char* const kModuleFileName;

    // Loads the sound system once; true when the module relays the players' sound. Without the
    // module, players play through GStreamer's fake audio sink: their time runs, nothing is heard.
    static bool prepare();
    // A sound output for a player, made after prepare().
    static QAudioOutput* makeOutput(QObject* parent);
    // Adds a folder to the module's search (the build's folder for test programs).
    static void addSearchFolder(const QString& folder);
};

} // namespace korvane
