#include "SoundOutput.h"

#include "OutputSinkChoice.h"

#include <gst/app/gstappsrc.h>

#include <thread>

namespace korvane {

namespace {

std::atomic<int> g_hanging{0};

// The sound the sink may hold queued before new sound is dropped: short, so that sound that
// waited for a slow sink is not heard late.
constexpr guint64 kQueueNs = 300 * guint64(1000000);
// How long an output let go of may play out the sound it was handed, at the most.
constexpr GstClockTime kPlayOutNs = 1000 * GST_MSECOND;
// How the real sink feeds a sound server (where it has these settings): it keeps up to
// kSinkBufferUs in the server's stream and tops it up in pieces of kSinkPieceUs. The server takes
// the sound in blocks of half of what is left after two pieces (here 50 ms) and asks for more as
// it goes, so the sink has about two pieces (200 ms) to answer before the server runs dry. With
// the sinks' usual 200 ms and 10 ms that was some 20 ms, which this output's thread missed on a
// busy machine; a server that cannot take back what it already played out (a recorded or network
// output) then left a silence of a whole block and played everything after it late. The blocks
// stay short, so a new sound starts soon there too.
constexpr gint64 kSinkBufferUs = 300000;
constexpr gint64 kSinkPieceUs = 100000;
// What a piece of sound without a duration counts for in the sound that waits for an output.
constexpr guint64 kUnknownPieceNs = 20 * guint64(1000000);

GstPadProbeReturn noteTaken(GstPad*, GstPadProbeInfo*, gpointer data) {
    static_cast<std::atomic<int64_t>*>(data)->store(SoundOutput::nowNs());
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
}

bool SoundOutput::stalled(int64_t nowNs) const {
    if (m_state.load() != State::Open) return false;
    const int64_t fed = m_lastFedNs.load();
    const int64_t taken = m_lastTakenNs.load();
    return fed - taken > kStallNs && nowNs - taken > kStallNs;
}

void SoundOutput::feed(GstBuffer* buffer, GstCaps* caps) {
    if (m_abandoned.load() || m_state.load() == State::Failed) return;
    m_lastFedNs.store(SoundOutput::nowNs());
    // The output plays sound as it comes, at the pace the player keeps: its own times are the
    // output's clock's, given as the sound arrives.
    GstBuffer* copy = gst_buffer_copy(buffer);
    GST_BUFFER_PTS(copy) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
    GstSample* sample = gst_sample_new(copy, caps, nullptr, nullptr);
    gst_buffer_unref(copy);
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        if (m_state.load() == State::Opening) {
            const GstClockTime lasts = GST_BUFFER_DURATION(buffer);
            const guint64 ns = GST_CLOCK_TIME_IS_VALID(lasts) ? lasts : kUnknownPieceNs;
            m_waiting.emplace_back(sample, ns);
            m_waitingNs += ns;
            while (m_waitingNs > kWaitingNs && m_waiting.size() > 1) {
                m_waitingNs -= m_waiting.front().second;
                gst_sample_unref(m_waiting.front().first);
                m_waiting.pop_front();
            }
            return;
        }
    }
    if (m_state.load() == State::Open) gst_app_src_push_sample(GST_APP_SRC(m_source), sample);
    gst_sample_unref(sample);
}

bool SoundOutput::soundWaits() {
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    return !m_waiting.empty();
}

void SoundOutput::opened(bool open) {
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    for (const auto& [sample, ns] : m_waiting) {
        if (open) gst_app_src_push_sample(GST_APP_SRC(m_source), sample);
        gst_sample_unref(sample);
    }
    m_waiting.clear();
    m_waitingNs = 0;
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
        g_object_set(source, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", TRUE,
                     "block", FALSE, "max-bytes", guint64(0), "max-buffers", guint64(0), "max-time",
                     kQueueNs, nullptr);
        gst_util_set_object_arg(G_OBJECT(source), "leaky-type", "downstream");
        // The sound comes at the player's pace already.
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync") != nullptr)
            g_object_set(sink, "sync", FALSE, nullptr);
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "buffer-time") != nullptr &&
            g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "latency-time") != nullptr)
            g_object_set(sink, "buffer-time", kSinkBufferUs, "latency-time", kSinkPieceUs, nullptr);
        gst_bin_add_many(GST_BIN(pipeline), source, convert, resample, sink, nullptr);
        if (!gst_element_link_many(source, convert, resample, sink, nullptr)) {
            gst_object_unref(pipeline);
            continue;
        }
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        if (pad != nullptr) {
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, noteTaken, &m_lastTakenNs, nullptr);
            gst_object_unref(pad);
        }
        // Where a sound server waits, it waits here, on this thread.
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
            continue;
        }
        m_pipeline = pipeline;
        m_source = source;
        m_lastTakenNs.store(SoundOutput::nowNs());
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
            GstMessage* message = gst_bus_timed_pop_filtered(bus, 100 * GST_MSECOND, ended);
            if (message == nullptr) continue;
            gst_message_unref(message);
            // A sink that fails once it plays (a server that went away) is given up; the feeder
            // starts another.
            m_state.store(State::Failed);
            failed = true;
            break;
        }
        if (!failed) {
            // The sound handed over plays to its end before the output closes (a click's sound
            // ends as its player does, with its last part still in the sink), within a bound.
            // An output that plays out its sound waits on no server: it is not counted among
            // those that do while it does.
            --g_hanging;
            gst_app_src_end_of_stream(GST_APP_SRC(m_source));
            GstMessage* message = gst_bus_timed_pop_filtered(bus, kPlayOutNs, ended);
            if (message != nullptr) {
                // The sink has handed its last sound to the server, which still holds up to a
                // buffer of it: closed now, the sound's end would not be heard.
                if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) g_usleep(gulong(kSinkBufferUs));
                gst_message_unref(message);
            }
            ++g_hanging;
        }
        gst_object_unref(bus);
        while (!m_abandoned.load())
            g_usleep(100000);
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
