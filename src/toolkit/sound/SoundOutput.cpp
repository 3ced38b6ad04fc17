#include "SoundOutput.h"

#include "OutputSinkChoice.h"
#include "ServerClientTurn.h"

#include <gst/app/gstappsrc.h>
#include <gst/audio/audio.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace korvane {

namespace {

std::atomic<int> g_hanging{0};
std::atomic<bool> g_serverAnswers{true};

// The sound the source may hold before the oldest is dropped: the feeder keeps its pace by what
// is not heard yet, so this is reached only where the sink stopped taking sound.
constexpr guint64 kQueueNs = 1000 * guint64(1000000);
// How long an output let go of may play out the sound it was handed, at the most.
constexpr GstClockTime kPlayOutNs = 1000 * GST_MSECOND;
// How often an output that plays out its last sound looks whether its server has played it.
constexpr gulong kPlayOutPollUs = 5000;

constexpr const char* kLetGo = "korvane-output-let-go";
constexpr const char* kFlush = "korvane-output-flush";

// Whether the sink plays each piece at its time by its clock, or as soon as it has room for it.
void setSync(GstElement* sink, bool on) {
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync") != nullptr)
        g_object_set(sink, "sync", gboolean(on), nullptr);
}

} // namespace

GstPadProbeReturn SoundOutput::sinkTakes(GstPad* pad, GstPadProbeInfo*, gpointer data) {
    auto* self = static_cast<SoundOutput*>(data);
    self->m_untakenSinceNs.store(0);
    // The first piece after a flush was placed by the sink's clock; the next follows it.
    if (self->m_placedAfterFlush.exchange(false)) {
        GstElement* sink = gst_pad_get_parent_element(pad);
        if (sink != nullptr) {
            setSync(sink, false);
            gst_object_unref(sink);
        }
    }
    if (self->m_placeAfterFlush.exchange(false)) {
        self->m_placedAtNs.store(nowNs());
        self->m_placedAfterFlush.store(true);
    }
    return GST_PAD_PROBE_OK;
}

std::shared_ptr<SoundOutput> SoundOutput::start() {
    std::shared_ptr<SoundOutput> output(new SoundOutput);
    // Detached: nothing ever waits for an output's thread, which may wait on a server for good.
    std::thread([output] { output->run(); }).detach();
    return output;
}

SoundOutput::~SoundOutput() {
    for (GstSample* sample : m_held)
        gst_sample_unref(sample);
    dropGathered();
    if (m_pipeline != nullptr) gst_object_unref(m_pipeline);
}

bool SoundOutput::serverAnswers() {
    return g_serverAnswers.load();
}

void SoundOutput::noteServerSilent() {
    g_serverAnswers.store(false);
}

int SoundOutput::hanging() {
    return g_hanging.load();
}

void SoundOutput::abandon() {
    if (m_abandoned.exchange(true)) return;
    ++g_hanging;
    tell(kLetGo);
}

void SoundOutput::discard() {
    m_discarded.store(true);
    m_playedOut.store(true);
    {
        std::lock_guard<std::mutex> lock(m_countMutex);
        for (GstSample* sample : m_held)
            gst_sample_unref(sample);
        m_held.clear();
    }
    abandon();
}

bool SoundOutput::failedSoon() const {
    const int64_t failed = m_failedAtNs.load(), opened = m_openedAtNs.load();
    return m_state.load() == State::Failed && failed != 0 && opened != 0 &&
           failed - opened < kSoonNs;
}

int64_t SoundOutput::playedNs() const {
    // The clock of an audio sink runs with the sound its server has played, from its start.
    if (m_sink == nullptr || !GST_IS_AUDIO_BASE_SINK(m_sink) || m_flushed.load()) return -1;
    GstClock* clock = GST_AUDIO_BASE_SINK(m_sink)->provided_clock;
    return clock != nullptr ? int64_t(gst_clock_get_internal_time(clock)) : -1;
}

void SoundOutput::tell(const char* what) {
    // The pipeline is there once the output is open; before that the thread sees what was asked
    // as it starts to watch the pipeline.
    if (m_state.load() != State::Open) return;
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_post(bus, gst_message_new_application(nullptr, gst_structure_new_empty(what)));
    gst_object_unref(bus);
}

bool SoundOutput::untakenFor(int64_t nowNs, int64_t ns) const {
    if (m_state.load() != State::Open) return false;
    // Measured from the sound that waits, never from the last sound taken: a player that was
    // paused fed nothing meanwhile, and its sink had nothing to take.
    const int64_t since = m_untakenSinceNs.load();
    if (since != 0 && nowNs - since > ns) return true;
    // A flush that the output's thread has not carried out: it waits on the server.
    const int64_t flushAsked = m_flushAskedAtNs.load();
    return flushAsked != 0 && nowNs - flushAsked > ns;
}

void SoundOutput::push(GstSample* sample) {
    // A server starts a stream with the first sound it gets: where that is one small piece, the
    // next can come after the server's next block and leave it silent. The sound of a start (the
    // output's first, or the first after a flush) goes to the sink as one piece of kFirstPushNs.
    if (m_gatheredNs < kFirstPushNs) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        m_gatheredNs += GST_BUFFER_DURATION(buffer);
        m_gathered.push_back(sample);
        if (m_gatheredNs < kFirstPushNs) return;
        sample = gatheredSample();
    }
    hand(sample);
}

GstSample* SoundOutput::gatheredSample() {
    GstBuffer* whole = nullptr;
    GstCaps* caps = nullptr;
    for (GstSample* piece : m_gathered) {
        GstBuffer* buffer = gst_buffer_ref(gst_sample_get_buffer(piece));
        if (whole == nullptr) {
            whole = gst_buffer_make_writable(buffer);
            caps = gst_sample_get_caps(piece);
        } else {
            GST_BUFFER_DURATION(whole) += GST_BUFFER_DURATION(buffer);
            whole = gst_buffer_append(whole, buffer);
        }
    }
    GstSample* sample = gst_sample_new(whole, caps, nullptr, nullptr);
    gst_buffer_unref(whole);
    dropGathered();
    return sample;
}

void SoundOutput::dropGathered() {
    for (GstSample* piece : m_gathered)
        gst_sample_unref(piece);
    m_gathered.clear();
}

void SoundOutput::hand(GstSample* sample) {
    int64_t none = 0;
    m_untakenSinceNs.compare_exchange_strong(none, SoundOutput::nowNs());
    gst_app_src_push_sample(GST_APP_SRC(m_source), sample);
    gst_sample_unref(sample);
}

void SoundOutput::feed(const void* data, size_t bytes, GstCaps* caps, GstClockTime lastsNs) {
    if (bytes == 0 || m_abandoned.load() || m_state.load() != State::Open) return;
    // The output plays sound as it comes, one piece right after the other: its times run on
    // without a break whenever the pieces came, so that its sink never takes a late piece for a
    // break to fill with silence or to skip.
    GstBuffer* buffer = gst_buffer_new_memdup(data, bytes);
    std::lock_guard<std::mutex> lock(m_countMutex);
    GST_BUFFER_PTS(buffer) = m_nextTimeNs;
    GST_BUFFER_DURATION(buffer) = lastsNs;
    m_nextTimeNs += lastsNs;
    m_fedNs += int64_t(lastsNs);
    GstSample* sample = gst_sample_new(buffer, caps, nullptr, nullptr);
    gst_buffer_unref(buffer);
    if (m_flushAsked)
        m_held.push_back(sample);
    else
        push(sample);
}

int64_t SoundOutput::queuedNs() {
    if (m_state.load() != State::Open) return 0;
    std::lock_guard<std::mutex> lock(m_countMutex);
    if (m_flushAsked) return m_fedNs;
    // A sink that keeps no time of its server is taken to play at the sound's pace.
    const int64_t sinkPlayed = playedNs();
    const int64_t played = sinkPlayed >= 0 ? sinkPlayed : nowNs();
    if (m_flushed.load()) {
        // After a flush the sound is heard from where the sink placed its first piece, when that
        // piece came: the sound sought can come a while after the flush on a busy machine.
        const int64_t placed = m_placedAtNs.load();
        if (placed == 0) return m_fedNs;
        m_playedAtStartNs = std::max(m_playedAtStartNs, placed);
    }
    int64_t heard = played - m_playedAtStartNs;
    const int64_t taken = m_fedNs - notTakenNs();
    // The server's time is known where its sink keeps it, and after a flush, where the sound
    // sought is heard at its pace from where the sink placed it.
    const bool serverTimed = sinkPlayed >= 0 || m_flushed.load();
    if (heard < 0) {
        // The sink's time started again.
        m_playedAtStartNs = played;
        heard = 0;
    } else if (serverTimed && m_lastTakenNs > 0 && heard > taken + kRanDryByNs) {
        // The server played past all it had: it ran dry while the output was held back. Its time
        // ran on meanwhile, and the sound the sink hands it now is either placed where the
        // server is (heard later than this time says) or where it would have been (and not
        // heard): which, the sink does not tell. The feeder takes another output, which plays
        // what was not heard from its own start.
        if (m_takenBeforeDryNs < 0) m_takenBeforeDryNs = m_lastTakenNs;
        heard = taken;
    } else if (heard > m_fedNs) {
        // The sink had not started, and its time ran on: what comes now is heard next.
        m_playedAtStartNs = played - m_fedNs;
        heard = m_fedNs;
    }
    m_lastTakenNs = taken;
    return m_fedNs - heard;
}

int64_t SoundOutput::unheardSinceRanDry() {
    std::lock_guard<std::mutex> lock(m_countMutex);
    if (m_takenBeforeDryNs < 0) return -1;
    return std::max<int64_t>(0, m_fedNs - m_takenBeforeDryNs);
}

int64_t SoundOutput::notTakenNs() const {
    guint64 waiting = 0;
    g_object_get(m_source, "current-level-time", &waiting, nullptr);
    const int64_t gathered = m_gathered.empty() ? 0 : int64_t(m_gatheredNs);
    return std::min(m_fedNs, int64_t(waiting) + gathered);
}

int64_t SoundOutput::waitingNs() {
    if (m_state.load() != State::Open) return 0;
    std::lock_guard<std::mutex> lock(m_countMutex);
    if (m_flushAsked) return m_fedNs;
    guint64 waiting = 0;
    g_object_get(m_source, "current-level-time", &waiting, nullptr);
    return int64_t(waiting);
}

void SoundOutput::flush() {
    std::lock_guard<std::mutex> lock(m_countMutex);
    for (GstSample* sample : m_held)
        gst_sample_unref(sample);
    m_held.clear();
    m_fedNs = 0;
    m_nextTimeNs = 0;
    m_lastTakenNs = 0;
    m_takenBeforeDryNs = -1;
    // Before the output opens nothing was fed.
    if (m_state.load() != State::Open) return;
    m_flushAsked = true;
    int64_t none = 0;
    m_flushAskedAtNs.compare_exchange_strong(none, nowNs());
    tell(kFlush);
}

void SoundOutput::carryOutFlush() {
    {
        // Flushes asked for one after the other are carried out at once, by the first of their
        // words: the later words come after sound that followed them was handed over, and that
        // sound must not go.
        std::lock_guard<std::mutex> lock(m_countMutex);
        if (!m_flushAsked) return;
    }
    // The real sink throws away what it holds and what its server holds of it. A sink that
    // runs on through a flush puts the next sound one of its pieces past where its server
    // plays, after a silence; paused meanwhile, with the sound's time starting again, it places
    // the first piece after the flush by its clock where the server plays now, as a player's
    // sink does after a seek, and the sound goes on at once.
    m_placedAtNs.store(0);
    gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    gst_element_send_event(m_source, gst_event_new_flush_start());
    gst_element_send_event(m_source, gst_event_new_flush_stop(TRUE));
    m_placedAfterFlush.store(false);
    m_placeAfterFlush.store(true);
    setSync(m_sink, true);
    gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    // From a flush on, the sink's clock stands still at a time that means nothing (a server's
    // sink was seen at -6e18 ns for the rest of its stream): what is heard is counted at the
    // sound's pace from here.
    m_flushed.store(true);
    std::lock_guard<std::mutex> lock(m_countMutex);
    m_flushAsked = false;
    m_flushAskedAtNs.store(0);
    m_playedAtStartNs = playedNs() >= 0 ? playedNs() : nowNs();
    m_untakenSinceNs.store(0);
    dropGathered();
    m_gatheredNs = 0;
    for (GstSample* sample : m_held)
        push(sample);
    m_held.clear();
}

void SoundOutput::opened(bool open) {
    g_serverAnswers.store(open);
    if (open) m_openedAtNs.store(nowNs());
    if (open && playedNs() < 0) {
        // A sink that keeps no time plays from its open at the sound's pace: what it is handed
        // at once (the sound a paused player plays on with) is heard one piece after the other.
        std::lock_guard<std::mutex> lock(m_countMutex);
        m_playedAtStartNs = nowNs();
    }
    if (!open) m_playedOut.store(true);
    m_state.store(open ? State::Open : State::Failed);
}

bool SoundOutput::openSink() {
    for (GstElementFactory* factory : OutputSinkChoice::candidates()) {
        if (m_abandoned.load()) return false;
        GstElement* pipeline = gst_pipeline_new("korvane-sound-output");
        // The source's streaming thread takes its name ("korvane-out:src"), so that the outputs
        // that stream can be told among the program's threads.
        GstElement* source = gst_element_factory_make("appsrc", "korvane-out");
        GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
        GstElement* resample = gst_element_factory_make("audioresample", nullptr);
        GstElement* sink = gst_element_factory_create(factory, nullptr);
        if (source == nullptr || convert == nullptr || resample == nullptr || sink == nullptr) {
            for (GstElement* e : {source, convert, resample, sink})
                if (e != nullptr) gst_object_unref(gst_object_ref_sink(e));
            gst_object_unref(pipeline);
            continue;
        }
        // Not a live source: the pipeline then takes its sink's clock once the sink has the
        // first sound, and the sink starts its server's stream only after that sound went to
        // the server. Behind a live source the sink starts the stream before it writes the first
        // sound, and a busy server that runs the empty stream on meanwhile (two of its blocks)
        // skips as much of the sound's start.
        g_object_set(source, "is-live", FALSE, "format", GST_FORMAT_TIME, "block", FALSE,
                     "max-bytes", guint64(0), "max-buffers", guint64(0), "max-time", kQueueNs,
                     nullptr);
        gst_util_set_object_arg(G_OBJECT(source), "leaky-type", "downstream");
        // The sound comes at the player's pace already.
        setSync(sink, false);
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "buffer-time") != nullptr &&
            g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "latency-time") != nullptr)
            g_object_set(sink, "buffer-time", SoundOutput::kSinkBufferUs, "latency-time",
                         SoundOutput::kSinkPieceUs, nullptr);
        gst_bin_add_many(GST_BIN(pipeline), source, convert, resample, sink, nullptr);
        if (!gst_element_link_many(source, convert, resample, sink, nullptr)) {
            gst_object_unref(pipeline);
            continue;
        }
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        if (pad != nullptr) {
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, sinkTakes, this, nullptr);
            gst_object_unref(pad);
        }
        // Where a sound server waits, it waits here, on this thread.
        GstStateChangeReturn started;
        {
            ServerClientTurn turn;
            started = gst_element_set_state(pipeline, GST_STATE_PLAYING);
            if (started == GST_STATE_CHANGE_FAILURE)
                gst_element_set_state(pipeline, GST_STATE_NULL);
        }
        if (started == GST_STATE_CHANGE_FAILURE) {
            gst_object_unref(pipeline);
            continue;
        }
        m_pipeline = pipeline;
        m_source = source;
        m_sink = sink;
        return true;
    }
    return false;
}

void SoundOutput::run() {
    const std::shared_ptr<SoundOutput> self = shared_from_this();
    opened(openSink());
    if (m_pipeline != nullptr) {
        GstBus* bus = gst_element_get_bus(m_pipeline);
        const auto ended = GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS);
        bool failed = false;
        while (!m_abandoned.load()) {
            GstMessage* message = gst_bus_timed_pop_filtered(
                bus, 100 * GST_MSECOND, GstMessageType(ended | GST_MESSAGE_APPLICATION));
            if (message == nullptr) continue;
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_APPLICATION) {
                const char* what = gst_structure_get_name(gst_message_get_structure(message));
                if (std::strcmp(what, kFlush) == 0) carryOutFlush();
                gst_message_unref(message);
                continue;
            }
            gst_message_unref(message);
            // A sink that fails once it plays (a server that went away) is given up; the feeder
            // starts another.
            m_failedAtNs.store(nowNs());
            m_state.store(State::Failed);
            m_playedOut.store(true);
            failed = true;
            break;
        }
        if (!failed && !m_discarded.load()) {
            // The sound handed over plays to its end before the output closes, within a bound.
            // An output that plays out its sound waits on no server: it is not counted among
            // those that do while it does.
            --g_hanging;
            {
                // A sound shorter than a start's piece is handed over whole at its end.
                std::lock_guard<std::mutex> lock(m_countMutex);
                if (!m_gathered.empty()) hand(gatheredSample());
            }
            gst_app_src_end_of_stream(GST_APP_SRC(m_source));
            const int64_t until = nowNs() + int64_t(kPlayOutNs);
            GstMessage* message = gst_bus_timed_pop_filtered(bus, kPlayOutNs, ended);
            if (message != nullptr) {
                // The sink has handed the last sound to the server, which still plays some of
                // it: closed now, the sound's end would not be heard.
                if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
                    if (playedNs() < 0) g_usleep(gulong(SoundOutput::kSinkBufferUs));
                    while (playedNs() >= 0 && queuedNs() > 0 && nowNs() < until)
                        g_usleep(kPlayOutPollUs);
                }
                gst_message_unref(message);
            }
            m_playedOut.store(true);
            ++g_hanging;
        }
        m_playedOut.store(true);
        gst_object_unref(bus);
        while (!m_abandoned.load())
            g_usleep(100000);
        ServerClientTurn turn;
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
    }
    if (m_abandoned.load())
        --g_hanging;
    else {
        // Not let go of yet: counted from the moment the feeder lets go.
        abandon();
        --g_hanging;
    }
}

} // namespace korvane
