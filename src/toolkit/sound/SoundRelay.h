#pragma once

#include "SoundOutput.h"

#include <gst/gst.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace korvane {

// What one relay sink does with the sound its player plays: hands it to a sound output, and
// starts a new output where there is none that plays. A new sound (a new stream or a seek) tries
// again at once where the output is not open; sound that plays on tries again a second after a
// failed try. Nothing here waits on a sound server.
class SoundRelay {
  public:
    ~SoundRelay();
    // A new sound begins: the next buffer tries a new output unless the present one plays.
    void newSound();
    // The player is about to play: an output is opened now, so that it is there when the first
    // sound comes, and that sound is heard at its time. Only a player that plays opens one: a
    // page of players that wait holds no outputs.
    void prepare();
    // The player throws away the sound it holds (a seek, a stop) or pauses: the output's sound
    // stops at once.
    void flush();
    void setCaps(GstCaps* caps);
    void render(GstBuffer* buffer);
    // How much later the sound is heard than the player's time, beyond what the relay's lead
    // makes up for: the time the output's server took to start its stream. 0 while not known.
    int64_t heardLateNs();
    // The player lets go of its sink, or its sound ended: the output plays out what it holds and
    // closes. Returns that output.
    std::shared_ptr<SoundOutput> stop();

    static constexpr int64_t kRetryNs = 1000 * int64_t(1000000);

  private:
    std::shared_ptr<SoundOutput> outputFor(int64_t nowNs);

    std::mutex m_mutex;
    std::shared_ptr<SoundOutput> m_output;
    GstCaps* m_caps = nullptr;
    bool m_newSound = true;
    int64_t m_lastTryNs = 0;
};

// The relay of a relay sink; null for any other element.
SoundRelay* soundRelayOf(GstElement* sink);

// Registers the relay sink with GStreamer under OutputSinkChoice::kRelayName, ranked above every
// other audio sink, so that the players' automatic sink takes it.
bool registerSoundRelaySink();

} // namespace korvane
