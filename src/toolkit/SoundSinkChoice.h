#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvane {

// Which of GStreamer's audio sinks the players may use, chosen by the program before GStreamer
// starts (it reads its rank list from GST_PLUGIN_FEATURE_RANK once, as it starts).
//
// The sinks that open JACK clients (JACK's own, and OpenAL's, which tries JACK after the outputs
// GStreamer's other sinks have tried) are used only where a JACK server answers. Opening a JACK
// client waits without bound on the lock of the user's JACK metadata database in the
// shared-memory file system, and a program that ended while it held that lock leaves it taken for
// good, also where no server runs. GStreamer's automatic sink tries those sinks where no sound
// server or sound card answers first (a machine without PulseAudio), and it opens its sink on the
// thread that starts the player, the window's: without this choice the first player to open its
// sound, and the window with it, would hang there.
class SoundSinkChoice {
  public:
    // The runtime: the system's sinks, JACK's only where a JACK server answers.
    static void applyForProgram();
    // Test and fuzz programs hear nothing: media plays through GStreamer's fake audio sink, which
    // keeps the clock like a real one but cannot stall, and no sound server or sound card is
    // looked for. The rest of the pipeline (reading, decoding, the video) is the real one.
    static void applySilence();

    // The rank list of the runtime, and of the silent programs.
    static QByteArray programRanks(bool jackServerRuns);
    static QByteArray silentRanks();
    // The list GStreamer is given: the program's entries first and the user's after them, since
    // GStreamer applies them in order and the last entry for a feature wins.
    static QByteArray mergedRanks(const QByteArray& ours, const QByteArray& users);

    // Whether a JACK server of this user (or one shared by every user) accepts connections on its
    // socket. A non-blocking connect to a local socket answers at once: it is taken, refused
    // (a socket file left by a server that ended) or missing; nothing here waits, and the JACK
    // library, whose open is what may hang, is never called. `folder` is the shared-memory folder
    // the servers put their sockets in; `jackTmpFolder` the folder a JACK_TMPDIR names, if any.
    static bool jackServerAnswers(const QString& folder, const QString& jackTmpFolder,
                                  const QString& serverName, uint userId);
    // The sockets a JACK server named `serverName` listens on, for that user.
    static QStringList jackServerSockets(const QString& folder, const QString& jackTmpFolder,
                                         const QString& serverName, uint userId);
    // Whether something listens on the local socket at `path`.
    static bool socketAnswers(const QString& path);
};

} // namespace korvane
