#include "SoundRelaySink.h"

#include "OutputSinkChoice.h"
#include "SoundRelay.h"

#include <gst/audio/gstaudiosink.h>

#include <climits>

namespace korvane {

namespace {

struct RelaySink {
    GstAudioSink parent;
    SoundRelay* relay;
};

struct RelaySinkClass {
    GstAudioSinkClass parent_class;
};

// Raw sound in the formats the outputs convert from without loss; the player converts the rest.
GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("audio/x-raw, format = (string) { F32LE, S32LE, S16LE }, "
                    "layout = (string) interleaved, rate = (int) [ 1, 384000 ], "
                    "channels = (int) [ 1, 8 ]"));

SoundRelay* relayOf(gpointer object) {
    return reinterpret_cast<RelaySink*>(object)->relay;
}

gpointer parentClass = nullptr;
GstAudioSinkClassExtension relayExtension{};

void relayFinalize(GObject* object) {
    delete relayOf(object);
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

gboolean relayOpen(GstAudioSink*) {
    return TRUE;
}

gboolean relayPrepare(GstAudioSink* sink, GstAudioRingBufferSpec* spec) {
    relayOf(sink)->setFormat(spec->caps, GST_AUDIO_INFO_RATE(&spec->info),
                             GST_AUDIO_INFO_BPF(&spec->info));
    return TRUE;
}

gboolean relayUnprepare(GstAudioSink* sink) {
    relayOf(sink)->close();
    return TRUE;
}

gboolean relayClose(GstAudioSink*) {
    return TRUE;
}

gint relayWrite(GstAudioSink* sink, gpointer data, guint length) {
    relayOf(sink)->write(data, length);
    return gint(length);
}

guint relayDelay(GstAudioSink* sink) {
    return relayOf(sink)->delayFrames();
}

void relayReset(GstAudioSink* sink) {
    relayOf(sink)->clear();
}

void relayPause(GstAudioSink* sink) {
    relayOf(sink)->pause();
}

void relayResume(GstAudioSink* sink) {
    relayOf(sink)->resume();
}

gboolean relayEvent(GstBaseSink* sink, GstEvent* event) {
    const bool ended = GST_EVENT_TYPE(event) == GST_EVENT_EOS;
    // The sink has played what it holds once the end is handled: the output plays out the rest
    // and closes, since a sound server can hold back the end of a short sound (a click) until
    // more sound comes; the next sound opens an output of its own.
    const gboolean handled = GST_BASE_SINK_CLASS(parentClass)->event(sink, event);
    if (ended) relayOf(sink)->stop();
    return handled;
}

GstStateChangeReturn relayChangeState(GstElement* element, GstStateChange transition) {
    // The player is about to play: its output opens now (where none plays yet), so that it is
    // there, or nearly, when the first sound is written.
    if (transition == GST_STATE_CHANGE_PAUSED_TO_PLAYING) relayOf(element)->prepare();
    return GST_ELEMENT_CLASS(parentClass)->change_state(element, transition);
}

void relayClassInit(gpointer klass, gpointer) {
    parentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = relayFinalize;
    auto* element = GST_ELEMENT_CLASS(klass);
    element->change_state = relayChangeState;
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(
        element, "Korvane sound relay", "Sink/Audio",
        "Plays the player's sound through an output on a thread of its own", "Korvane");
    GST_BASE_SINK_CLASS(klass)->event = relayEvent;
    auto* audio = GST_AUDIO_SINK_CLASS(klass);
    audio->open = relayOpen;
    audio->prepare = relayPrepare;
    audio->unprepare = relayUnprepare;
    audio->close = relayClose;
    audio->write = relayWrite;
    audio->delay = relayDelay;
    audio->reset = relayReset;
    audio->pause = relayPause;
    audio->resume = relayResume;
    audio->stop = relayReset;
    // The class extension is the parent's until this class has one of its own.
    relayExtension.clear_all = relayReset;
    audio->extension = &relayExtension;
}

void relayInit(GTypeInstance* instance, gpointer) {
    reinterpret_cast<RelaySink*>(instance)->relay = new SoundRelay;
    g_object_set(instance, "buffer-time", gint64(SoundRelay::kSinkRingNs / 1000), nullptr);
}

GType relaySinkType() {
    static GType type = 0;
    if (type == 0) {
        type = g_type_register_static_simple(GST_TYPE_AUDIO_SINK, "KorvaneSoundRelaySink",
                                             sizeof(RelaySinkClass), relayClassInit,
                                             sizeof(RelaySink), relayInit, GTypeFlags(0));
    }
    return type;
}

} // namespace

SoundRelay* soundRelayOf(GstElement* sink) {
    if (sink == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(sink, relaySinkType())) return nullptr;
    return relayOf(sink);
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
