/*
 * Lists the audio sink factories in GStreamer's registry by falling rank, so that a caller can try
 * them in turn until one opens.
 */
#include "OutputSinkChoice.h"

#include <cstring>

namespace korvane {

const char* const OutputSinkChoice::kRelayName = "korvanesoundrelay";

std::vector<GstElementFactory*> OutputSinkChoice::candidates() {
    GList* factories = gst_element_factory_list_get_elements(
        GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_MARGINAL);
    factories = g_list_sort(factories, gst_plugin_feature_rank_compare_func);
    std::vector<GstElementFactory*> found;
    for (GList* item = factories; item != nullptr; item = item->next) {
        auto* factory = GST_ELEMENT_FACTORY(item->data);
        // PlaybinPipeline sends its sound to this sink, so an output that chose it would feed
        // itself.
        if (std::strcmp(GST_OBJECT_NAME(factory), kRelayName) == 0) continue;
        found.push_back(factory);
    }
    gst_plugin_feature_list_free(factories);
    return found;
}

} // namespace korvane
