#pragma once

#include <gst/gst.h>

#include <vector>

namespace korvane {

// The real audio sinks a sound output tries, best first: every audio sink of at least marginal
// rank, by rank, as GStreamer's automatic sink chooses, but never the program's own relay.
class OutputSinkChoice {
  public:
    // The factories are the registry's, kept for the run.
    static std::vector<GstElementFactory*> candidates();
    // The relay's factory name, which no output uses.
    static const char* const kRelayName;
};

} // namespace korvane
