// The sound module: GStreamer, the players' playback pipelines and the program's relay sink,
// opened with the first sound the disc plays or makes ready (its click sounds once its first page
// has shown), so that a run of a disc without sound never loads GStreamer.

#include "PlaybinPipeline.h"
#include "SoundRelaySink.h"

#include <gst/gst.h>

#include <cstring>

extern "C" __attribute__((visibility("default"))) int korvane_sound_prepare() {
    if (!gst_init_check(nullptr, nullptr, nullptr)) return 0;
    // The device lists of sound servers are never asked for: a server that does not answer
    // would hold whoever asks, and the players' automatic sink chooses their output anyway.
    GstRegistry* registry = gst_registry_get();
    GList* providers = gst_registry_get_feature_list(registry, GST_TYPE_DEVICE_PROVIDER_FACTORY);
    for (GList* item = providers; item != nullptr; item = item->next) {
        auto* factory = GST_DEVICE_PROVIDER_FACTORY(item->data);
        const char* kinds =
            gst_device_provider_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
        if (kinds != nullptr && std::strstr(kinds, "Audio") != nullptr)
            gst_registry_remove_feature(registry, GST_PLUGIN_FEATURE(factory));
    }
    gst_plugin_feature_list_free(providers);
    return korvane::registerSoundRelaySink() ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) korvane::PlaybackPipeline*
korvane_sound_make_pipeline(korvane::PlaybackPipeline::NewsCall news, void* context) {
    return korvane::PlaybinPipeline::start(news, context);
}
