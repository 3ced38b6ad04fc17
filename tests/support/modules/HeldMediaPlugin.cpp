// A GStreamer plug-in of the tests, for a movie whose data never comes through: files that begin
// with kMagic are found to be of a kind of their own, and the demuxer of that kind takes the first
// data it is given and never returns. The streaming thread that hands it the data is held for
// good, as a source that never answers holds it, whatever the pipeline asks meanwhile: a flush or
// a state change waits for that thread, and with it whoever asked. The thread held is named
// kHeldThreadName, so that a case sees that it is held.
// The source package the plug-in's description names.
#define PACKAGE "korvane-tests"

#include <gst/gst.h>

#include <cstring>

#include <pthread.h>

namespace {

constexpr char kMagic[] = "KORVANE-HELD-MEDIA";
constexpr char kCaps[] = "application/x-korvane-held-media";
constexpr char kHeldThreadName[] = "korvane-held";

struct HeldDemux {
    GstElement parent;
};

struct HeldDemuxClass {
    GstElementClass parent;
};

GstFlowReturn holdForGood(GstPad*, GstObject*, GstBuffer* buffer) {
    gst_buffer_unref(buffer);
    pthread_setname_np(pthread_self(), kHeldThreadName);
    static GMutex mutex;
    static GCond never;
    g_mutex_lock(&mutex);
    for (;;)
        g_cond_wait(&never, &mutex);
}

GstStaticPadTemplate sinkTemplate =
    GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(kCaps));

void findHeld(GstTypeFind* find, gpointer) {
    const guint8* data = gst_type_find_peek(find, 0, sizeof(kMagic) - 1);
    if (data != nullptr && std::memcmp(data, kMagic, sizeof(kMagic) - 1) == 0)
        gst_type_find_suggest_empty_simple(find, GST_TYPE_FIND_MAXIMUM, kCaps);
}

} // namespace

G_DEFINE_TYPE(HeldDemux, held_demux, GST_TYPE_ELEMENT)

static void held_demux_class_init(HeldDemuxClass* type) {
    auto* element = GST_ELEMENT_CLASS(type);
    gst_element_class_add_static_pad_template(element, &sinkTemplate);
    gst_element_class_set_static_metadata(element, "Held demuxer", "Codec/Demuxer",
                                          "Takes its first data and never returns",
                                          "Korvane tests");
}

static void held_demux_init(HeldDemux* self) {
    GstPad* sink = gst_pad_new_from_static_template(&sinkTemplate, "sink");
    gst_pad_set_chain_function(sink, holdForGood);
    gst_element_add_pad(GST_ELEMENT(self), sink);
}

static gboolean registerFeatures(GstPlugin* plugin) {
    return gst_type_find_register(plugin, "korvaneheldtypefind", GST_RANK_PRIMARY, findHeld,
                                  nullptr, gst_caps_new_empty_simple(kCaps), nullptr, nullptr) &&
           gst_element_register(plugin, "korvaneheld", GST_RANK_PRIMARY, held_demux_get_type());
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, korvaneheld,
                  "A demuxer that holds its streaming thread for good", registerFeatures, "1.0",
                  "LGPL", "korvane-tests", "https://korvane.invalid/")
