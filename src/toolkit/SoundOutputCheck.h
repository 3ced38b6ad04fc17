#pragma once

namespace korvane {

// Whether the sound system answers: the program opens one sound output on a thread of its own as
// it starts, and its players open theirs only once that open has come back. GStreamer opens a
// player's sound output on the thread that makes the player, the window's, and an open can wait
// without bound (a sound server that never answers, a lock left taken by a program that ended);
// the window would wait with it. Where the check's open has not come back within kBoundMs of its
// start, the players of the run play without sound (their pictures play on), and click sounds are
// left out.
class SoundOutputCheck {
  public:
    // A sound output opens in a fraction of a second, also on a machine whose sound servers and
    // cards are all missing and are each tried in turn; a loaded machine takes several times as
    // long. The window waits for the rest of this at most once, when a player is made before the
    // check is done; the first page's music starts after its first paint, so usually it does not
    // wait at all.
    static constexpr int kBoundMs = 4000;

    // Starts the check, once; the application must exist.
    static void start();
    // Whether players may open their sound outputs: waits for the check until kBoundMs after its
    // start at the most. True where no check was started (a program whose sinks cannot stall).
    static bool answers();
};

} // namespace korvane
