#pragma once

#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>

namespace korvane {

// One way out to the machine's sound: a pipeline of its own (a source the program feeds, format
// and rate conversion, and the best real audio sink) that opens, changes state and closes on a
// thread of its own. Whatever talks to a sound server (the server's connection, the stream's
// open, a write the server does not take) waits there and nowhere else: a server that never
// answers holds that thread and nothing the user meets. Feeding never blocks: while the output
// opens, the last kWaitingNs of sound wait for it (a click is over before its output opens); an
// output that failed drops the sound, and a queue that the sink does not drain drops its oldest.
class SoundOutput : public std::enable_shared_from_this<SoundOutput> {
  public:
    enum class State { Opening, Open, Failed };

    // Starts the output's thread, which opens it. The thread holds the output until it ends.
    static std::shared_ptr<SoundOutput> start();
    // The monotonic clock in nanoseconds, which every time of the outputs and relays is read on.
    static int64_t nowNs() { return int64_t(g_get_monotonic_time()) * 1000; }

    // Hands one buffer of sound in `caps` to the output; never waits.
    void feed(GstBuffer* buffer, GstCaps* caps);
    State state() const { return m_state.load(); }
    // Let go of, it has played what it was handed (or never will).
    bool playedOut() const { return m_playedOut.load(); }
    // How long the sound handed over now takes to be heard, as the output measured it with the
    // last piece it was handed once its server played; 0 before.
    int64_t heardAfterNs() const { return m_heardAfterNs.load(); }
    // Open, but its sink has taken nothing for a while although sound was fed: a server that
    // stopped answering.
    bool stalled(int64_t nowNs) const;
    // The feeder lets go: the thread closes the output once what it waits for returns, and ends.
    // What the output was handed still plays.
    void abandon();
    // The feeder lets go, and what the output was handed is not heard (the player flushed it).
    void discard();

    // How many outputs have been let go of whose threads have not ended yet (each waits on a
    // server that does not answer). New outputs are not started while there are kMaxHanging.
    static int hanging();
    static constexpr int kMaxHanging = 4;
    // A sink that has taken nothing for this long while sound waits for it has stalled.
    static constexpr int64_t kStallNs = 1500 * int64_t(1000000);
    // How the real sink feeds a sound server (where it has these settings): it keeps up to
    // kSinkBufferUs in the server's stream and tops it up in pieces of kSinkPieceUs. The server
    // takes the sound in blocks of half of what is left after two pieces (here 50 ms) and asks
    // for more as it goes, so the sink has about two pieces (200 ms) to answer before the server
    // runs dry. With the sinks' usual 200 ms and 10 ms that was some 20 ms, which the output's
    // thread missed on a busy machine; a server that cannot take back what it already played
    // out (a recorded or network output) then left a silence of a whole block and played
    // everything after it late. The blocks stay short, so a new sound starts soon there too.
    static constexpr gint64 kSinkBufferUs = 300000;
    static constexpr gint64 kSinkPieceUs = 100000;
    // How long sound handed to an output takes to be heard: a sound server starts a stream (and
    // starts it again after it ran dry) once it holds the sink's buffer less one piece, and
    // sound that comes at its pace from then on stays that far behind. A server that starts
    // the stream later still is measured while it plays (heardAfterNs).
    static constexpr int64_t kLatencyNs = (kSinkBufferUs - kSinkPieceUs) * 1000;
    // The sound that waits for an output to open, at the most.
    static constexpr guint64 kWaitingNs = 1000 * guint64(1000000);

    ~SoundOutput();

  private:
    SoundOutput() = default;
    void run();
    bool openSink();
    // The output has opened (or failed): the sound that waited goes out (or is dropped).
    void opened(bool open);
    bool soundWaits();
    // The sound the server has played from the output, by the sink's clock; -1 where the sink
    // keeps no such clock.
    int64_t playedNs() const;
    // Measures how long the piece of sound that starts at `at` in the output's time, handed over
    // now, takes to be heard: how far the server's playing is behind it.
    void noteHeardAfter(GstClockTime at);
    // Wakes the output's thread to see that it was let go of.
    void tell();

    std::atomic<State> m_state{State::Opening};
    std::atomic<bool> m_abandoned{false};
    std::atomic<bool> m_discarded{false};
    std::atomic<bool> m_playedOut{false};
    // Since when sound fed to the open sink waits for it to be taken; 0 while none waits.
    std::atomic<int64_t> m_untakenSinceNs{0};
    // Set before the state turns Open, and kept until the output is destroyed.
    GstElement* m_pipeline = nullptr;
    GstElement* m_source = nullptr;
    GstElement* m_sink = nullptr;
    std::atomic<int64_t> m_heardAfterNs{0};
    // The sound fed while the output opens, with the time each piece lasts.
    std::mutex m_waitingMutex;
    std::deque<std::pair<GstSample*, guint64>> m_waiting;
    guint64 m_waitingNs = 0;
    // Where the next piece of sound stands in the output's time: all that was handed over.
    std::atomic<GstClockTime> m_nextTimeNs{0};
};

} // namespace korvane
