#pragma once

#include <gst/gst.h>

namespace korvane {

class SoundRelay;

// The relay of a relay sink; null for any other element.
SoundRelay* soundRelayOf(GstElement* sink);

// Registers the relay sink, an audio sink whose device is a SoundRelay, with GStreamer under
// OutputSinkChoice::kRelayName, ranked above every other audio sink, so that the players'
// automatic sink takes it.
bool registerSoundRelaySink();

} // namespace korvane
