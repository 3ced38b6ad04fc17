#include "SoundRelay.h"

#include "OutputSinkChoice.h"

#include <gst/base/gstbasesink.h>

#include <climits>

namespace korvane {

SoundRelay::~SoundRelay() {
    stop();
    if (m_caps != nullptr) gst_caps_unref(m_caps);
}

void SoundRelay::newSound() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_newSound = true;
}

void SoundRelay::setCaps(GstCaps* caps) {
    std::lock_guard<std::mutex> lock(m_mutex);
    gst_caps_replace(&m_caps, caps);
}

void SoundRelay::stop() {
    std::shared_ptr<SoundOutput> output;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        output.swap(m_output);
        m_newSound = true;
    }
    if (output) output->abandon();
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

namespace {

// How far ahead of the player's clock the relay hands its sound to the output. The output's sink
// plays what it is given as it comes (it keeps no clock of its own), and a sound server takes the
// sound from it in blocks a little ahead of their time: a player's piece of sound (a quarter of a
// second, from a file) handed over at its time was late for the server's block at its start, and
// the server left a silence there. A sound's start is not delayed by the lead: its first part goes
// out at once.
constexpr GstClockTime kLeadNs = 100 * GST_MSECOND;

struct RelaySink {
    GstBaseSink parent;
    SoundRelay* relay;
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
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

gboolean relaySetCaps(GstBaseSink* sink, GstCaps* caps) {
    asRelay(sink)->relay->setCaps(caps);
    return TRUE;
}

GstFlowReturn relayRender(GstBaseSink* sink, GstBuffer* buffer) {
    asRelay(sink)->relay->render(buffer);
    return GST_FLOW_OK;
}

gboolean relayEvent(GstBaseSink* sink, GstEvent* event) {
    if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START ||
        GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP)
        asRelay(sink)->relay->newSound();
    // At the sound's end its output plays out what it holds and closes: a sound server can hold
    // back the end of a short sound (a click) until more sound comes, and the next sound opens
    // an output of its own.
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS) asRelay(sink)->relay->stop();
    return GST_BASE_SINK_CLASS(parentClass)->event(sink, event);
}

gboolean relayStart(GstBaseSink* sink) {
    // Set as the sink starts: the players' automatic sink sets the time offset of the sink it
    // made to its own when it makes it.
    gst_base_sink_set_ts_offset(sink, -GstClockTimeDiff(kLeadNs));
    asRelay(sink)->relay->newSound();
    return TRUE;
}

gboolean relayStop(GstBaseSink* sink) {
    asRelay(sink)->relay->stop();
    return TRUE;
}

void relayClassInit(gpointer klass, gpointer) {
    parentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = relayFinalize;
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(
        element, "Korvane sound relay", "Sink/Audio",
        "Keeps the player's time and hands its sound to an output on a thread of its own",
        "Korvane");
    auto* base = GST_BASE_SINK_CLASS(klass);
    base->set_caps = relaySetCaps;
    base->render = relayRender;
    base->event = relayEvent;
    base->start = relayStart;
    base->stop = relayStop;
}

void relayInit(GTypeInstance* instance, gpointer) {
    auto* sink = asRelay(instance);
    sink->relay = new SoundRelay;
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
