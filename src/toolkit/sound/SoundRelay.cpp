#include "SoundRelay.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace korvane {

namespace {

// How often a write that waits looks again at its output.
constexpr std::chrono::milliseconds kLookAgain{5};
// How far the pace of sound that nothing takes may fall behind the clock before it starts again
// from now: a writer that was held up catches up that much, no more.
constexpr int64_t kPaceBehindNs = 100 * int64_t(1000000);
// What the sound kept for a pause holds beyond what an output can hold unheard.
constexpr int64_t kRecentMarginNs = 100 * int64_t(1000000);

} // namespace

SoundRelay::~SoundRelay() {
    close();
    if (m_caps != nullptr) gst_caps_unref(m_caps);
}

void SoundRelay::prepare() {
    std::lock_guard<std::mutex> lock(m_mutex);
    const int64_t now = SoundOutput::nowNs();
    m_wanted = true;
    m_tryNow = true;
    m_quickRetries = 0;
    // An open that has not come back within a retry's time is left to its thread; this sound
    // tries another.
    if (m_output && m_output->state() == SoundOutput::State::Opening &&
        now - m_lastTryNs >= kRetryNs) {
        m_output->discard();
        m_output.reset();
        SoundOutput::noteServerSilent();
    }
    // Where the server did not answer the last open, the sound does not wait for this one.
    m_openWaitUntilNs = SoundOutput::serverAnswers() ? now + kOpenWaitNs : 0;
    outputFor(now);
    m_wake.notify_all();
}

void SoundRelay::setFormat(GstCaps* caps, int rate, int bytesPerFrame) {
    std::lock_guard<std::mutex> lock(m_mutex);
    gst_caps_replace(&m_caps, caps);
    m_rate = rate;
    m_bytesPerFrame = bytesPerFrame;
}

std::shared_ptr<SoundOutput> SoundRelay::outputFor(int64_t nowNs) {
    if (!m_wanted) return nullptr;
    bool replace = false;
    if (!m_output) {
        replace = m_tryNow || nowNs - m_lastTryNs >= kRetryNs;
    } else {
        switch (m_output->state()) {
        case SoundOutput::State::Open:
            replace = m_output->stalled(nowNs);
            break;
        case SoundOutput::State::Opening:
            break;
        case SoundOutput::State::Failed:
            replace = m_tryNow || nowNs - m_lastTryNs >= kRetryNs;
            break;
        }
    }
    if (m_output && m_output->failedSoon() && m_quickRetries < kQuickRetries) {
        // An output that failed just after it opened (a sink can lose its server connection
        // there) is tried again at once, and the sound it was fed, which may never have been
        // heard, is fed to the next one, which the sound waits for.
        ++m_quickRetries;
        replace = true;
        m_replay.swap(m_recent);
        m_replayNs = m_recentNs;
        m_openWaitUntilNs = nowNs + kOpenWaitNs;
    }
    const bool open = m_output && m_output->state() == SoundOutput::State::Open;
    if (const int64_t unheard = open ? m_output->unheardSinceRanDry() : -1; unheard >= 0) {
        // The output's server ran dry while a busy machine held the output back, and its time no
        // longer tells what is heard: the sound not heard goes to another output, whose time
        // does, and the sound waits for it as it opens.
        keepForReplay(unheard);
        playOnIntoAnotherOutput(nowNs);
        m_recent.clear();
        m_recentNs = 0;
        replace = true;
    }
    if (!replace) return m_output;
    if (m_output) {
        if (m_output->state() == SoundOutput::State::Open) SoundOutput::noteServerSilent();
        m_output->discard();
        m_output.reset();
        m_lastTryNs = nowNs;
    }
    m_recent.clear();
    m_recentNs = 0;
    // Too many outputs wait on a server already: none is started until one of them comes back.
    if (SoundOutput::hanging() < SoundOutput::kMaxHanging) {
        m_output = SoundOutput::start();
        m_lastTryNs = nowNs;
        m_tryNow = false;
    }
    return m_output;
}

void SoundRelay::playOnIntoAnotherOutput(int64_t nowNs) {
    m_output->discard();
    m_output.reset();
    m_openWaitUntilNs = SoundOutput::serverAnswers() ? nowNs + kOpenWaitNs : 0;
}

int64_t SoundRelay::lastsOf(size_t bytes) const {
    return int64_t(
        gst_util_uint64_scale(bytes / size_t(m_bytesPerFrame), GST_SECOND, guint(m_rate)));
}

void SoundRelay::feed(const std::shared_ptr<SoundOutput>& output, std::vector<unsigned char> bytes,
                      int64_t lastsNs) {
    output->feed(bytes.data(), bytes.size(), m_caps, GstClockTime(lastsNs));
    m_recent.push_back(Piece{std::move(bytes), lastsNs});
    m_recentNs += lastsNs;
    while (m_recentNs - m_recent.front().lastsNs >= kMostQueuedNs + kRecentMarginNs) {
        m_recentNs -= m_recent.front().lastsNs;
        m_recent.pop_front();
    }
}

void SoundRelay::write(const void* data, size_t bytes) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_caps == nullptr || m_rate <= 0 || m_bytesPerFrame <= 0) return;
    const int64_t lasts = lastsOf(bytes);
    const auto piece = [&] {
        const auto* begin = static_cast<const unsigned char*>(data);
        return std::vector<unsigned char>(begin, begin + bytes);
    };
    const uint64_t interrupts = m_interrupts;
    for (;;) {
        const int64_t now = SoundOutput::nowNs();
        const std::shared_ptr<SoundOutput> output = outputFor(now);
        const auto state = output ? output->state() : SoundOutput::State::Failed;
        // An output whose sink takes nothing for a while (a busy machine can hold its thread
        // back for a second) is waited for, as a sound card is: the player's time stands
        // meanwhile and none of the sound is lost. Only one that stalled is given up (outputFor);
        // the sound then keeps its pace, dropped, until another output takes it.
        const bool takes = state == SoundOutput::State::Open;
        if (m_interrupts != interrupts) {
            // A pause keeps this piece for when the player plays on; a flush or a stop drops it.
            if (m_paused && takes) {
                m_replay.push_back(Piece{piece(), lasts});
                m_replayNs += lasts;
            }
            return;
        }
        if (takes && !m_replay.empty()) {
            std::deque<Piece> replay;
            replay.swap(m_replay);
            m_replayNs = 0;
            for (Piece& again : replay)
                feed(output, std::move(again.bytes), again.lastsNs);
        }
        if (takes) {
            // Until the server's buffer is full (a start, a seek) the sound goes out at once.
            const int64_t queued = output->queuedNs();
            if (queued < kMostQueuedNs &&
                (queued < kServerBufferNs || output->waitingNs() < kWaitingAheadNs)) {
                m_paceNs = 0;
                feed(output, piece(), lasts);
                return;
            }
            m_wake.wait_for(lock, kLookAgain);
            continue;
        }
        if (state == SoundOutput::State::Opening && now < m_openWaitUntilNs) {
            m_wake.wait_for(lock, kLookAgain);
            continue;
        }
        // Nothing takes the sound: it keeps its pace, dropped, and the player's time runs on.
        if (m_paceNs == 0 || m_paceNs < now - kPaceBehindNs) m_paceNs = now;
        const int64_t over = m_paceNs + lasts;
        if (now < over) {
            m_wake.wait_for(lock, std::min<std::chrono::nanoseconds>(
                                      kLookAgain, std::chrono::nanoseconds(over - now)));
            continue;
        }
        m_paceNs = over;
        return;
    }
}

unsigned SoundRelay::delayFrames() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_rate <= 0) return 0;
    int64_t unheard = m_replayNs;
    if (m_output && m_output->state() == SoundOutput::State::Open) unheard += m_output->queuedNs();
    return unheard > 0
               ? unsigned(gst_util_uint64_scale(guint64(unheard), guint(m_rate), GST_SECOND))
               : 0;
}

void SoundRelay::keepForReplay(int64_t ns) {
    m_replay.clear();
    m_replayNs = 0;
    // The last `ns` of what was fed, cut at a whole frame.
    for (auto piece = m_recent.rbegin(); piece != m_recent.rend() && m_replayNs < ns; ++piece) {
        Piece kept = *piece;
        const int64_t wanted = ns - m_replayNs;
        if (kept.lastsNs > wanted && kept.lastsNs > 0) {
            const size_t frames = kept.bytes.size() / size_t(m_bytesPerFrame);
            const size_t keep =
                size_t(gst_util_uint64_scale(frames, guint64(wanted), guint64(kept.lastsNs)));
            kept.bytes.erase(kept.bytes.begin(),
                             kept.bytes.end() - ptrdiff_t(keep * size_t(m_bytesPerFrame)));
            kept.lastsNs = lastsOf(kept.bytes.size());
        }
        if (kept.bytes.empty()) break;
        m_replayNs += kept.lastsNs;
        m_replay.push_front(std::move(kept));
    }
}

void SoundRelay::interrupt() {
    ++m_interrupts;
    m_wake.notify_all();
}

void SoundRelay::pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = true;
    m_paceNs = 0;
    if (m_output && m_output->state() == SoundOutput::State::Open && m_bytesPerFrame > 0) {
        keepForReplay(m_output->queuedNs());
        m_output->flush();
        m_playOnAnew = true;
    }
    m_recent.clear();
    m_recentNs = 0;
    interrupt();
}

void SoundRelay::resume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = false;
    m_paceNs = 0;
    if (m_playOnAnew && m_output) {
        // The player plays on after a pause into a fresh output, and the sound waits for it as
        // at a start. The flushed one would go on with a tick: its server plays on from what it
        // last played (about a millisecond of it, where it converts the rate). A seek, which
        // flushes the player's sound between the pause and the going on, plays on into the
        // flushed output: the sound sought starts at once there.
        const int64_t now = SoundOutput::nowNs();
        playOnIntoAnotherOutput(now);
        m_tryNow = true;
        outputFor(now);
    }
    m_playOnAnew = false;
    m_wake.notify_all();
}

void SoundRelay::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_output) m_output->flush();
    m_playOnAnew = false;
    m_paceNs = 0;
    m_recent.clear();
    m_recentNs = 0;
    m_replay.clear();
    m_replayNs = 0;
    interrupt();
}

std::shared_ptr<SoundOutput> SoundRelay::letGo() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wanted = false;
    std::shared_ptr<SoundOutput> output;
    output.swap(m_output);
    m_recent.clear();
    m_recentNs = 0;
    m_replay.clear();
    m_replayNs = 0;
    interrupt();
    return output;
}

std::shared_ptr<SoundOutput> SoundRelay::stop() {
    std::shared_ptr<SoundOutput> output = letGo();
    if (output) output->abandon();
    return output;
}

void SoundRelay::close() {
    if (const std::shared_ptr<SoundOutput> output = letGo()) output->discard();
}

} // namespace korvane
