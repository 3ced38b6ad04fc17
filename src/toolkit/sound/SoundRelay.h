#pragma once

#include "SoundOutput.h"

#include <gst/gst.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace korvane {

// What the player's audio sink does with its sound: it writes it, a piece at a time, to a sound
// output as a device is written, and tells how much of what it wrote is not heard yet. The sink's
// clock is what was written less that, so the player's time (and its pictures) is the time of
// the sound heard, as on a real device. Where no output takes the sound (a server that does not
// answer, is slow to open, or stopped taking it) the writes keep the sound's pace on the
// monotonic clock and the sound is dropped: the player's time runs on. Nothing here waits on a
// sound server, and every wait of a write ends at once when the player pauses or flushes.
class SoundRelay {
  public:
    ~SoundRelay();
    // The player is about to play: an output is opened now unless one plays already, and the
    // first sound waits for it to open (a while at the most), so that the sound is heard from
    // its first moment with the first pictures. Only a player that plays opens one: a page of
    // players that wait holds no outputs.
    void prepare();
    // The format of what is written from now on.
    void setFormat(GstCaps* caps, int rate, int bytesPerFrame);
    // Writes one piece of sound: hands it to the output once no more than kWaitingAheadNs waits
    // for its sink (which takes it as fast as the server has room for it), or keeps its pace
    // where no output takes it.
    void write(const void* data, size_t bytes);
    // How many frames of what was written are not heard yet.
    unsigned delayFrames();
    // The player pauses: the output's sound stops at once, and what it held that was not heard
    // yet is fed to an output again as the player plays on, so that none is lost.
    void pause();
    void resume();
    // The player throws away the sound it holds (a seek, a stop): what the output holds of it is
    // not heard.
    void clear();
    // The player's sound ended: the output plays out what it holds and closes; the next sound
    // opens another. Returns that output.
    std::shared_ptr<SoundOutput> stop();
    // The player lets go of its sink: what the output holds is not heard.
    void close();

    // How much sound waits for the output's sink, at the most: the server's buffer stays full,
    // and a server that asks for more finds it there at once, also while a busy machine holds the
    // writer back for a while.
    static constexpr int64_t kWaitingAheadNs = 100 * int64_t(1000000);
    static constexpr int64_t kServerBufferNs = SoundOutput::kSinkBufferUs * 1000;
    // How much sound the player's sink holds for the relay to read, written ahead by the player:
    // more than the relay takes at once where the output's server has room (a start, a seek),
    // so that the sink's reader never overtakes what the player has written. A reader that did
    // would hand the output a piece of silence and the player's late piece would be dropped: a
    // hole in the sound. What is left over is the time the player has to write the next piece.
    static constexpr int64_t kSinkRingNs =
        kServerBufferNs + kWaitingAheadNs + 300 * int64_t(1000000);
    // How much that is not heard the output holds, at the most: a sink that takes everything at
    // once (a server that drops it) does not have the player run ahead of what is heard.
    static constexpr int64_t kMostQueuedNs = 1000 * int64_t(1000000);
    // How long the first sound of a play waits for its output to open, at the most.
    static constexpr int64_t kOpenWaitNs = 2000 * int64_t(1000000);
    // How soon an output that failed or stalled is tried again while the player plays.
    static constexpr int64_t kRetryNs = 1000 * int64_t(1000000);
    // How many outputs that fail as they open are tried again at once for one play.
    static constexpr int kQuickRetries = 2;

  private:
    struct Piece {
        std::vector<unsigned char> bytes;
        int64_t lastsNs = 0;
    };

    std::shared_ptr<SoundOutput> outputFor(int64_t nowNs);
    // Lets the output go, where its time no longer tells what is heard: what was not heard plays
    // on into the next one, and the sound waits for it as it opens.
    void playOnIntoAnotherOutput(int64_t nowNs);
    void feed(const std::shared_ptr<SoundOutput>& output, std::vector<unsigned char> bytes,
              int64_t lastsNs);
    // Keeps what a pause cut off of the sound fed: the last `ns` of it.
    void keepForReplay(int64_t ns);
    int64_t lastsOf(size_t bytes) const;
    // The player wants no more sound: the output is taken from the relay.
    std::shared_ptr<SoundOutput> letGo();
    // Interrupts a write that waits; what it writes is dropped.
    void interrupt();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<SoundOutput> m_output;
    GstCaps* m_caps = nullptr;
    int m_rate = 0;
    int m_bytesPerFrame = 0;
    // The player plays and wants its sound heard.
    bool m_wanted = false;
    bool m_paused = false;
    // The player paused while its output played, and plays on into another output.
    bool m_playOnAnew = false;
    // A new output may be tried at once.
    bool m_tryNow = false;
    int64_t m_lastTryNs = 0;
    // Until when the writes wait for an output that opens.
    int64_t m_openWaitUntilNs = 0;
    // When the piece being written is over where nothing takes the sound; 0 when not counting.
    int64_t m_paceNs = 0;
    uint64_t m_interrupts = 0;
    // The sound fed last to the output, as much as it can hold unheard.
    std::deque<Piece> m_recent;
    int64_t m_recentNs = 0;
    // The sound to be fed again: what a pause cut off, or what an output that failed as it
    // opened was fed.
    std::deque<Piece> m_replay;
    int64_t m_replayNs = 0;
    int m_quickRetries = 0;
};

} // namespace korvane
