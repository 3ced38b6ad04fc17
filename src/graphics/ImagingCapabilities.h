#pragma once

#include <cstdint>

namespace korvane {

// What the image engine may assume of the drawing services it runs with. One profile stands for
// this platform (everything available); tests put another in its place to reach the branches a
// platform without some of them takes.
struct ImagingCapabilities {
    // The system blend (DeviceContext::AlphaBlend) may draw images, and does so unless switched
    // off.
    bool systemBlendAvailable = true;
    bool systemBlendByDefault = true;
    // The system blend can stretch smoothly (half-tone).
    bool halftoneStretch = true;
    // The Qt bridge may be switched on for an image, and whether it can start at all.
    bool bridgeAllowed = true;
    bool bridgePresent = true;

    // The capability bits (RasterImage::Capability) of an image object made under this profile.
    int32_t capabilityFlags() const;

    static const ImagingCapabilities& current();
    static void setForTesting(const ImagingCapabilities& profile);
    static void resetForTesting();
};

} // namespace korvane
