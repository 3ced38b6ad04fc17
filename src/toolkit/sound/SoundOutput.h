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
    // Open, but its sink has taken nothing for a while although sound was fed: a server that
    // stopped answering.
    bool stalled(int64_t nowNs) const;
    // The feeder lets go: the thread closes the output once what it waits for returns, and ends.
    void abandon();

    // How many outputs have been let go of whose threads have not ended yet (each waits on a
    // server that does not answer). New outputs are not started while there are kMaxHanging.
    static int hanging();
    static constexpr int kMaxHanging = 4;
    // A sink that has taken nothing for this long while sound is fed has stalled.
    static constexpr int64_t kStallNs = 1500 * int64_t(1000000);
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

    std::atomic<State> m_state{State::Opening};
    std::atomic<bool> m_abandoned{false};
    std::atomic<int64_t> m_lastFedNs{0};
    std::atomic<int64_t> m_lastTakenNs{0};
    // Set before the state turns Open, and kept until the output is destroyed.
    GstElement* m_pipeline = nullptr;
    GstElement* m_source = nullptr;
    // The sound fed while the output opens, with the time each piece lasts.
    std::mutex m_waitingMutex;
    std::deque<std::pair<GstSample*, guint64>> m_waiting;
    guint64 m_waitingNs = 0;
};

} // namespace korvane
