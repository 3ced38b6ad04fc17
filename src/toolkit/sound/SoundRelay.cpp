#include "SoundRelay.h"

#include "OutputSinkChoice.h"

#include <gst/base/gstbasesink.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace korvane {

SoundRelay::~SoundRelay() {
    stop();
    if (m_caps != nullptr) gst_caps_unref(m_caps);
}

void SoundRelay::newSound() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_newSound = true;
}

void SoundRelay::prepare() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_newSound = true;
    outputFor(SoundOutput::nowNs());
}

void SoundRelay::flush() {
    std::shared_ptr<SoundOutput> output;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        output.swap(m_output);
        m_newSound = true;
    }
    if (output) output->discard();
}

void SoundRelay::setCaps(GstCaps* caps) {
    std::lock_guard<std::mutex> lock(m_mutex);
    gst_caps_replace(&m_caps, caps);
}

std::shared_ptr<SoundOutput> SoundRelay::stop() {
    std::shared_ptr<SoundOutput> output;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        output.swap(m_output);
        m_newSound = true;
    }
    if (output) output->abandon();
    return output;
}

std::shared_ptr<SoundOutput> SoundRelay::outputFor(int64_t nowNs) {
    const bool newSound = m_newSound;
    m_newSound = false;
    bool replace = false;
    if (!m_output) {
        replace = newSound || nowNs - m_lastTryNs >= kRetryNs;
    } else {
        switch (m_output->state()) {
        case SoundOutput::State::Open:
            replace = m_output->stalled(nowNs);
            break;
        case SoundOutput::State::Opening:
            // An open that has not come back is left to its thread; a new sound tries another.
            replace = newSound && nowNs - m_lastTryNs >= kRetryNs;
            break;
        case SoundOutput::State::Failed:
            replace = newSound || nowNs - m_lastTryNs >= kRetryNs;
            break;
        }
    }
    if (replace && SoundOutput::hanging() < SoundOutput::kMaxHanging) {
        if (m_output) m_output->abandon();
        m_output = SoundOutput::start();
        m_lastTryNs = nowNs;
    } else if (replace && m_output && m_output->state() != SoundOutput::State::Opening) {
        // Too many outputs wait on a server already: this one is given up without a new one.
        m_output->abandon();
        m_output.reset();
        m_lastTryNs = nowNs;
    }
    return m_output;
}

void SoundRelay::render(GstBuffer* buffer) {
    std::shared_ptr<SoundOutput> output;
    GstCaps* caps = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        output = outputFor(SoundOutput::nowNs());
        if (m_caps != nullptr) caps = gst_caps_ref(m_caps);
    }
    if (output && caps != nullptr) output->feed(buffer, caps);
    if (caps != nullptr) gst_caps_unref(caps);
}

int64_t SoundRelay::heardLateNs() {
    std::shared_ptr<SoundOutput> output;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        output = m_output;
    }
    if (!output) return 0;
    return std::max<int64_t>(0, output->heardAfterNs() - SoundOutput::kLatencyNs);
}

namespace {

// How far ahead of the player's clock the relay hands its sound to the output: as far as the
// output's sound is heard behind what it is handed, so that the sound is heard at its time, with
// the movie's pictures. The output's sink plays what it is given as it comes (it keeps no clock
// of its own). A sound's start is not delayed by the lead: its first part goes out at once.
constexpr GstClockTime kLeadNs = GstClockTime(SoundOutput::kLatencyNs);
// How long the sound's end waits for its output to play its last sound, at the most, and how
// often it looks.
constexpr gint64 kPlayOutWaitUs = 1000000;
constexpr gint64 kPlayOutPollUs = 5000;

struct RelaySink {
    GstBaseSink parent;
    SoundRelay* relay;
    // Wakes the wait at a sound's end when the sink is flushed or stopped.
    GMutex mutex;
    GCond wake;
    bool unlocked;
    // The running time at which the last sound rendered ends; the streaming thread's own.
    GstClockTime soundEnd;
};

struct RelaySinkClass {
    GstBaseSinkClass parent_class;
};

GstStaticPadTemplate sinkTemplate =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("audio/x-raw"));

GType relaySinkType();

RelaySink* asRelay(gpointer object) {
    return reinterpret_cast<RelaySink*>(object);
}

gpointer parentClass = nullptr;

void relayFinalize(GObject* object) {
    delete asRelay(object)->relay;
    g_mutex_clear(&asRelay(object)->mutex);
    g_cond_clear(&asRelay(object)->wake);
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

gboolean relaySetCaps(GstBaseSink* sink, GstCaps* caps) {
    asRelay(sink)->relay->setCaps(caps);
    return TRUE;
}

GstFlowReturn relayRender(GstBaseSink* sink, GstBuffer* buffer) {
    asRelay(sink)->relay->render(buffer);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const GstClockTime lasts = GST_BUFFER_DURATION(buffer);
    if (GST_CLOCK_TIME_IS_VALID(pts) && GST_CLOCK_TIME_IS_VALID(lasts) &&
        sink->segment.format == GST_FORMAT_TIME)
        asRelay(sink)->soundEnd =
            gst_segment_to_running_time(&sink->segment, GST_FORMAT_TIME, pts + lasts);
    return GST_FLOW_OK;
}

// The player's running time now; none without a clock.
GstClockTime runningTime(GstElement* element) {
    GstClock* clock = gst_element_get_clock(element);
    if (clock == nullptr) return GST_CLOCK_TIME_NONE;
    const GstClockTime now = gst_clock_get_time(clock);
    gst_object_unref(clock);
    const GstClockTime base = gst_element_get_base_time(element);
    return now >= base ? now - base : 0;
}

gboolean relayEvent(GstBaseSink* sink, GstEvent* event) {
    if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) asRelay(sink)->relay->newSound();
    // What the output holds of the sound before a flush is not heard; where the player plays on,
    // the sound after it gets an output that opens now.
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_START) asRelay(sink)->relay->flush();
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        if (GST_STATE(sink) == GST_STATE_PLAYING)
            asRelay(sink)->relay->prepare();
        else
            asRelay(sink)->relay->newSound();
    }
    // At the sound's end its output plays out what it holds and closes: a sound server can hold
    // back the end of a short sound (a click) until more sound comes, and the next sound opens
    // an output of its own. The end is told when the player's time has reached the last sound's
    // end and the output has played it, within a bound: the media takes its time where nothing
    // is heard, and the next sound (a music list's next file, a movie's end actions) is not
    // heard over it. A flush or a stop ends the wait.
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) {
        RelaySink* relay = asRelay(sink);
        const std::shared_ptr<SoundOutput> output = relay->relay->stop();
        const bool heard = output && output->state() == SoundOutput::State::Open;
        const GstClockTime soundEnd = std::exchange(relay->soundEnd, GST_CLOCK_TIME_NONE);
        const gint64 until = g_get_monotonic_time() + kPlayOutWaitUs;
        g_mutex_lock(&relay->mutex);
        for (;;) {
            const gint64 now = g_get_monotonic_time();
            if (relay->unlocked || now >= until) break;
            const GstClockTime time = runningTime(GST_ELEMENT(sink));
            const bool lengthPlayed = !GST_CLOCK_TIME_IS_VALID(soundEnd) ||
                                      !GST_CLOCK_TIME_IS_VALID(time) || time >= soundEnd;
            if (lengthPlayed && (!heard || output->playedOut())) break;
            g_cond_wait_until(&relay->wake, &relay->mutex, std::min(until, now + kPlayOutPollUs));
        }
        g_mutex_unlock(&relay->mutex);
    }
    return GST_BASE_SINK_CLASS(parentClass)->event(sink, event);
}

gboolean relayUnlock(GstBaseSink* sink) {
    RelaySink* relay = asRelay(sink);
    g_mutex_lock(&relay->mutex);
    relay->unlocked = true;
    g_cond_broadcast(&relay->wake);
    g_mutex_unlock(&relay->mutex);
    return TRUE;
}

gboolean relayUnlockStop(GstBaseSink* sink) {
    RelaySink* relay = asRelay(sink);
    g_mutex_lock(&relay->mutex);
    relay->unlocked = false;
    g_mutex_unlock(&relay->mutex);
    return TRUE;
}

// The times the sink keeps a buffer to: the lead before its own, but not before the segment's
// start, and times before that start as they are, so that a buffer that ends before it is still
// dropped. The lead is kept here, not as the sink's time offset: the player sets the time offset
// of its sinks to its own.
void relayGetTimes(GstBaseSink* sink, GstBuffer* buffer, GstClockTime* start, GstClockTime* end) {
    *start = GST_CLOCK_TIME_NONE;
    *end = GST_CLOCK_TIME_NONE;
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    if (!GST_CLOCK_TIME_IS_VALID(pts)) return;
    const GstSegment& segment = sink->segment;
    const GstClockTime first =
        segment.format == GST_FORMAT_TIME && GST_CLOCK_TIME_IS_VALID(segment.start) ? segment.start
                                                                                    : 0;
    const auto early = [first](GstClockTime time) {
        if (time < first) return time;
        return time > first + kLeadNs ? time - kLeadNs : first;
    };
    *start = early(pts);
    const GstClockTime lasts = GST_BUFFER_DURATION(buffer);
    if (GST_CLOCK_TIME_IS_VALID(lasts)) *end = early(pts + lasts);
}

gboolean relayStart(GstBaseSink* sink) {
    relayUnlockStop(sink);
    asRelay(sink)->relay->newSound();
    return TRUE;
}

GstStateChangeReturn relayChangeState(GstElement* element, GstStateChange transition) {
    // The sound stops with the player: what the output holds ahead of the player's time is
    // thrown away, and the player hands it over again when it goes on from where it paused.
    if (transition == GST_STATE_CHANGE_PLAYING_TO_PAUSED) asRelay(element)->relay->flush();
    return GST_ELEMENT_CLASS(parentClass)->change_state(element, transition);
}

gboolean relayStop(GstBaseSink* sink) {
    asRelay(sink)->relay->stop();
    return TRUE;
}

void relayClassInit(gpointer klass, gpointer) {
    parentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = relayFinalize;
    auto* element = GST_ELEMENT_CLASS(klass);
    element->change_state = relayChangeState;
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(
        element, "Korvane sound relay", "Sink/Audio",
        "Keeps the player's time and hands its sound to an output on a thread of its own",
        "Korvane");
    auto* base = GST_BASE_SINK_CLASS(klass);
    base->set_caps = relaySetCaps;
    base->render = relayRender;
    base->get_times = relayGetTimes;
    base->event = relayEvent;
    base->start = relayStart;
    base->stop = relayStop;
    base->unlock = relayUnlock;
    base->unlock_stop = relayUnlockStop;
}

void relayInit(GTypeInstance* instance, gpointer) {
    auto* sink = asRelay(instance);
    sink->relay = new SoundRelay;
    g_mutex_init(&sink->mutex);
    g_cond_init(&sink->wake);
    sink->unlocked = false;
    sink->soundEnd = GST_CLOCK_TIME_NONE;
    // The sink keeps the player's clock as a real sink does: sound, and the player's time with
    // it, goes on at its real pace also where nothing can be heard.
    gst_base_sink_set_sync(GST_BASE_SINK(sink), TRUE);
}

GType relaySinkType() {
    static GType type = 0;
    if (type == 0) {
        type = g_type_register_static_simple(GST_TYPE_BASE_SINK, "KorvaneSoundRelaySink",
                                             sizeof(RelaySinkClass), relayClassInit,
                                             sizeof(RelaySink), relayInit, GTypeFlags(0));
    }
    return type;
}

} // namespace

SoundRelay* soundRelayOf(GstElement* sink) {
    if (sink == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(sink, relaySinkType())) return nullptr;
    return asRelay(sink)->relay;
}

bool registerSoundRelaySink() {
    // Above every other audio sink: one that the user's rank list put at the top is moved just
    // under it, keeping its place among the rest.
    GList* factories = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_NONE);
    for (GList* item = factories; item != nullptr; item = item->next) {
        auto* feature = GST_PLUGIN_FEATURE(item->data);
        if (gst_plugin_feature_get_rank(feature) == guint(INT_MAX))
            gst_plugin_feature_set_rank(feature, guint(INT_MAX - 1));
    }
    gst_plugin_feature_list_free(factories);
    return gst_element_register(nullptr, OutputSinkChoice::kRelayName, INT_MAX, relaySinkType());
}

} // namespace korvane
