#include "SoundOutput.h"

#include "OutputSinkChoice.h"
#include "ServerClientTurn.h"

#include <gst/app/gstappsrc.h>
#include <gst/audio/audio.h>

#include <algorithm>
#include <thread>

namespace korvane {

namespace {

std::atomic<int> g_hanging{0};

// The sound the sink may hold queued before new sound is dropped: short, so that sound that
// waited for a slow sink is not heard late.
constexpr guint64 kQueueNs = 300 * guint64(1000000);
// How long an output let go of may play out the sound it was handed, at the most.
constexpr GstClockTime kPlayOutNs = 1000 * GST_MSECOND;
// How often an output that plays out its last sound looks whether its server has played it.
constexpr gulong kPlayOutPollUs = 5000;
// What a piece of sound without a duration counts for in the sound that waits for an output.
constexpr guint64 kUnknownPieceNs = 20 * guint64(1000000);

GstPadProbeReturn noteTaken(GstPad*, GstPadProbeInfo*, gpointer data) {
    static_cast<std::atomic<int64_t>*>(data)->store(0);
    return GST_PAD_PROBE_OK;
}

} // namespace

std::shared_ptr<SoundOutput> SoundOutput::start() {
    std::shared_ptr<SoundOutput> output(new SoundOutput);
    // Detached: nothing ever waits for an output's thread, which may wait on a server for good.
    std::thread([output] { output->run(); }).detach();
    return output;
}

SoundOutput::~SoundOutput() {
    for (const auto& [sample, ns] : m_waiting)
        gst_sample_unref(sample);
    if (m_pipeline != nullptr) gst_object_unref(m_pipeline);
}

int SoundOutput::hanging() {
    return g_hanging.load();
}

void SoundOutput::abandon() {
    if (m_abandoned.exchange(true)) return;
    ++g_hanging;
    tell();
}

void SoundOutput::discard() {
    m_discarded.store(true);
    m_playedOut.store(true);
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        for (const auto& [sample, ns] : m_waiting)
            gst_sample_unref(sample);
        m_waiting.clear();
        m_waitingNs = 0;
    }
    abandon();
}

int64_t SoundOutput::playedNs() const {
    // The clock of an audio sink runs with the sound its server has played, from its start.
    if (m_sink == nullptr || !GST_IS_AUDIO_BASE_SINK(m_sink)) return -1;
    GstClock* clock = GST_AUDIO_BASE_SINK(m_sink)->provided_clock;
    return clock != nullptr ? int64_t(gst_clock_get_internal_time(clock)) : -1;
}

void SoundOutput::noteHeardAfter(GstClockTime at) {
    const int64_t played = playedNs();
    // Before the server starts the stream there is nothing to tell.
    if (played <= 0) return;
    m_heardAfterNs.store(std::max<int64_t>(0, int64_t(at) - played));
}

void SoundOutput::tell() {
    // The pipeline is there once the output is open; before that the thread sees that it was
    // let go of as it starts to watch the pipeline.
    if (m_state.load() != State::Open) return;
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_post(bus, gst_message_new_application(
                          nullptr, gst_structure_new_empty("korvane-output-let-go")));
    gst_object_unref(bus);
}

bool SoundOutput::stalled(int64_t nowNs) const {
    if (m_state.load() != State::Open) return false;
    // Measured from the sound that waits, never from the last sound taken: a player that was
    // paused fed nothing meanwhile, and its sink had nothing to take.
    const int64_t since = m_untakenSinceNs.load();
    return since != 0 && nowNs - since > kStallNs;
}

void SoundOutput::feed(GstBuffer* buffer, GstCaps* caps) {
    if (m_abandoned.load() || m_state.load() == State::Failed) return;
    // The output plays sound as it comes, at the pace the player keeps, one piece right after
    // the other: its times run on without a break whenever the pieces came, so that its sink
    // never takes a pause or a late piece for a break to fill with silence or to skip.
    GstBuffer* copy = gst_buffer_copy(buffer);
    GstClockTime lasts = GST_BUFFER_DURATION(buffer);
    GstAudioInfo format;
    if (!GST_CLOCK_TIME_IS_VALID(lasts) && gst_audio_info_from_caps(&format, caps) &&
        GST_AUDIO_INFO_BPF(&format) > 0 && GST_AUDIO_INFO_RATE(&format) > 0)
        lasts = gst_util_uint64_scale(gst_buffer_get_size(buffer) / GST_AUDIO_INFO_BPF(&format),
                                      GST_SECOND, GST_AUDIO_INFO_RATE(&format));
    if (!GST_CLOCK_TIME_IS_VALID(lasts)) lasts = kUnknownPieceNs;
    const GstClockTime at = m_nextTimeNs.fetch_add(lasts);
    GST_BUFFER_PTS(copy) = at;
    GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(copy) = lasts;
    GstSample* sample = gst_sample_new(copy, caps, nullptr, nullptr);
    gst_buffer_unref(copy);
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        if (m_state.load() == State::Opening) {
            m_waiting.emplace_back(sample, lasts);
            m_waitingNs += lasts;
            while (m_waitingNs > kWaitingNs && m_waiting.size() > 1) {
                m_waitingNs -= m_waiting.front().second;
                gst_sample_unref(m_waiting.front().first);
                m_waiting.pop_front();
            }
            return;
        }
    }
    if (m_state.load() == State::Open) {
        noteHeardAfter(at);
        int64_t none = 0;
        m_untakenSinceNs.compare_exchange_strong(none, SoundOutput::nowNs());
        gst_app_src_push_sample(GST_APP_SRC(m_source), sample);
    }
    gst_sample_unref(sample);
}

bool SoundOutput::soundWaits() {
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    return !m_waiting.empty();
}

void SoundOutput::opened(bool open) {
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    // The sound that waited for the open waits for the sink from now on.
    if (open && !m_waiting.empty()) m_untakenSinceNs.store(SoundOutput::nowNs());
    for (const auto& [sample, ns] : m_waiting) {
        if (open) gst_app_src_push_sample(GST_APP_SRC(m_source), sample);
        gst_sample_unref(sample);
    }
    m_waiting.clear();
    m_waitingNs = 0;
    if (!open) m_playedOut.store(true);
    m_state.store(open ? State::Open : State::Failed);
}

bool SoundOutput::openSink() {
    for (GstElementFactory* factory : OutputSinkChoice::candidates()) {
        // An output let go of before it opened still plays the sound that waits for it.
        if (m_abandoned.load() && !soundWaits()) return false;
        GstElement* pipeline = gst_pipeline_new("korvane-sound-output");
        GstElement* source = gst_element_factory_make("appsrc", nullptr);
        GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
        GstElement* resample = gst_element_factory_make("audioresample", nullptr);
        GstElement* sink = gst_element_factory_create(factory, nullptr);
        if (source == nullptr || convert == nullptr || resample == nullptr || sink == nullptr) {
            for (GstElement* e : {source, convert, resample, sink})
                if (e != nullptr) gst_object_unref(gst_object_ref_sink(e));
            gst_object_unref(pipeline);
            continue;
        }
        g_object_set(source, "is-live", TRUE, "format", GST_FORMAT_TIME, "block", FALSE,
                     "max-bytes", guint64(0), "max-buffers", guint64(0), "max-time", kQueueNs,
                     nullptr);
        gst_util_set_object_arg(G_OBJECT(source), "leaky-type", "downstream");
        // The sound comes at the player's pace already.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync") != nullptr)
            g_object_set(sink, "sync", FALSE, nullptr);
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
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, noteTaken, &m_untakenSinceNs,
                              nullptr);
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
            const bool told = GST_MESSAGE_TYPE(message) == GST_MESSAGE_APPLICATION;
            gst_message_unref(message);
            if (told) continue;
            // A sink that fails once it plays (a server that went away) is given up; the feeder
            // starts another.
            m_state.store(State::Failed);
            m_playedOut.store(true);
            failed = true;
            break;
        }
        if (!failed && !m_discarded.load()) {
            // The sound handed over plays to its end before the output closes (a click's sound
            // ends as its player does, with its last part still in the sink), within a bound.
            // An output that plays out its sound waits on no server: it is not counted among
            // those that do while it does. Sound that was thrown away is not played.
            --g_hanging;
            gst_app_src_end_of_stream(GST_APP_SRC(m_source));
            const int64_t until = nowNs() + int64_t(kPlayOutNs);
            GstMessage* message = gst_bus_timed_pop_filtered(bus, kPlayOutNs, ended);
            if (message != nullptr) {
                // The sink has handed the last sound to the server, which still plays some of
                // it: closed now, the sound's end would not be heard. Where the sink keeps the
                // server's time, the output waits until the server has played it all.
                if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
                    if (playedNs() < 0) g_usleep(gulong(SoundOutput::kSinkBufferUs));
                    const int64_t all = int64_t(m_nextTimeNs.load());
                    while (playedNs() >= 0 && playedNs() < all && nowNs() < until)
                        g_usleep(gulong(kPlayOutPollUs));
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
