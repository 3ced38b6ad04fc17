#pragma once

#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace korvane {

// One way out to the machine's sound: a pipeline of its own (a source the program feeds, format
// and rate conversion, and the best real audio sink) that opens, flushes and closes on a thread
// of its own. Whatever talks to a sound server (the server's connection, the stream's
// open, a flush, a write the server does not take) waits there and nowhere else: a server
// that never answers holds that thread and nothing the user meets. Feeding never blocks; the
// feeder reads how much of what it fed is not heard yet (queuedNs) and keeps its own pace by it.
class SoundOutput : public std::enable_shared_from_this<SoundOutput> {
  public:
    enum class State { Opening, Open, Failed };

    // Starts the output's thread, which opens it. The thread holds the output until it ends.
    static std::shared_ptr<SoundOutput> start();
    // The monotonic clock in nanoseconds, which every time of the outputs and relays is read on.
    static int64_t nowNs() { return int64_t(g_get_monotonic_time()) * 1000; }

    // Hands one piece of sound in `caps`, lasting `lastsNs`, to the open output; never waits.
    void feed(const void* data, size_t bytes, GstCaps* caps, GstClockTime lastsNs);
    // What was fed and is not heard yet: what waits in the output, in its server and in the
    // server's device.
    int64_t queuedNs();
    // What was fed and waits for the real sink to take it: the sink takes sound as its server
    // has room for it, so this grows once the server's buffer is full.
    int64_t waitingNs();
    // Where the server has run dry while the output was held back, how much of what was fed
    // since may not have been heard (the output's time no longer tells what is); -1 where it has
    // not.
    int64_t unheardSinceRanDry();
    // The sound fed so far is not heard; the output stays open for what comes next.
    void flush();
    State state() const { return m_state.load(); }
    // It failed within kSoonNs of its open: what it was fed may never have been heard.
    bool failedSoon() const;
    // Let go of, it has played what it was handed (or never will).
    bool playedOut() const { return m_playedOut.load(); }
    // Open, but its sink has taken nothing for kStallNs although sound was fed: a server that
    // stopped answering.
    bool stalled(int64_t nowNs) const { return untakenFor(nowNs, kStallNs); }
    // The feeder lets go: the thread closes the output once what it waits for returns, and ends.
    // What the output was handed still plays.
    void abandon();
    // The feeder lets go, and what the output was handed is not heard (the player flushed it).
    void discard();

    // Whether the last output that came back from its open opened, and none has been given up
    // waiting for its open since: a new sound waits for its output to open only then.
    static bool serverAnswers();
    static void noteServerSilent();

    // How many outputs have been let go of whose threads have not ended yet (each waits on a
    // server that does not answer). New outputs are not started while there are kMaxHanging.
    static int hanging();
    static constexpr int kMaxHanging = 4;
    // A sink that has taken nothing for this long while sound waits for it has stalled.
    static constexpr int64_t kStallNs = 1500 * int64_t(1000000);
    static constexpr int64_t kSoonNs = 1000 * int64_t(1000000);
    // How the real sink feeds a sound server (where it has these settings): it keeps up to
    // kSinkBufferUs in the server's stream and tops it up in pieces of kSinkPieceUs, as the sink
    // does by itself. The feeder keeps a little sound waiting for the sink, so the server's
    // buffer stays full and a busy machine has most of kSinkBufferUs to answer before the server
    // runs dry; a new sound and a seek fill it at once.
    static constexpr gint64 kSinkBufferUs = 200000;
    static constexpr gint64 kSinkPieceUs = 10000;

    ~SoundOutput();

  private:
    SoundOutput() = default;
    // Every piece the real sink takes passes here, on the sink's thread.
    static GstPadProbeReturn sinkTakes(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    void run();
    bool openSink();
    // The output has opened (or failed).
    void opened(bool open);
    // Carries out, on the output's thread, a flush that was asked for.
    void carryOutFlush();
    // The sound the server has played from the output, by the sink's clock; -1 where the sink
    // keeps no such clock, or no longer one that can be read (after a flush).
    int64_t playedNs() const;
    // Wakes the output's thread with a word of what to do.
    void tell(const char* what);
    // Hands a piece to the sink; a start's pieces wait until they make one of kFirstPushNs.
    void push(GstSample* sample);
    void hand(GstSample* sample);
    // The start's pieces that wait, as one; they no longer wait.
    GstSample* gatheredSample();
    void dropGathered();
    bool untakenFor(int64_t nowNs, int64_t ns) const;
    // What was fed and the sink has not taken yet: what waits in the source, and the start's
    // pieces gathered. Under m_countMutex.
    int64_t notTakenNs() const;

    std::atomic<State> m_state{State::Opening};
    std::atomic<bool> m_abandoned{false};
    std::atomic<bool> m_discarded{false};
    std::atomic<bool> m_playedOut{false};
    std::atomic<bool> m_flushed{false};
    // Since when sound fed to the open sink waits for it to be taken; 0 while none waits.
    std::atomic<int64_t> m_untakenSinceNs{0};
    // After a flush the sink places the first piece it takes by its clock, and has placed it.
    std::atomic<bool> m_placeAfterFlush{false};
    std::atomic<bool> m_placedAfterFlush{false};
    // When the first piece after the last flush went to the sink; 0 until it did.
    std::atomic<int64_t> m_placedAtNs{0};
    // Set before the state turns Open, and kept until the output is destroyed.
    GstElement* m_pipeline = nullptr;
    GstElement* m_source = nullptr;
    GstElement* m_sink = nullptr;
    // What was fed, and the sink's played time where what was fed began: what plays from the
    // sink's start, from a flush, or after the server ran dry.
    std::mutex m_countMutex;
    int64_t m_fedNs = 0;
    int64_t m_playedAtStartNs = 0;
    // What the sink had taken when the output's time was last read, and when the server was
    // found to have run dry; -1 while it has not.
    int64_t m_lastTakenNs = 0;
    int64_t m_takenBeforeDryNs = -1;
    // How far the server's time may run past what it was handed before it has run dry: its
    // time is read between its own updates, a little ahead at times.
    static constexpr int64_t kRanDryByNs = 20 * int64_t(1000000);
    std::atomic<int64_t> m_openedAtNs{0};
    std::atomic<int64_t> m_failedAtNs{0};
    // The sound fed while a flush waits for the output's thread: it follows the flush.
    std::deque<GstSample*> m_held;
    bool m_flushAsked = false;
    // When the flush that waits was asked for; 0 while none waits.
    std::atomic<int64_t> m_flushAskedAtNs{0};
    // The sound of a start that waits to be handed over as one piece, and how long it lasts.
    static constexpr GstClockTime kFirstPushNs = 100 * GST_MSECOND;
    std::vector<GstSample*> m_gathered;
    GstClockTime m_gatheredNs = 0;
    // Where the next piece of sound stands in the output's time: all that was handed over.
    GstClockTime m_nextTimeNs = 0;
};

} // namespace korvane
