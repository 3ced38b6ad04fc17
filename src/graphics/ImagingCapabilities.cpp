/*
 * Keeps one process-wide profile of the drawing services and translates it into image capability
 * bits. Replacing the profile overwrites that object, so references from current() show the new
 * values.
 */
#include "graphics/ImagingCapabilities.h"

#include "graphics/RasterImage.h"

namespace korvane {

namespace {
ImagingCapabilities& active() {
    static ImagingCapabilities profile;
    return profile;
}
} // namespace

int32_t ImagingCapabilities::capabilityFlags() const {
    int32_t flags = 0;
    if (systemBlendAvailable) {
        flags |= RasterImage::SystemBlendAvailable;
        if (systemBlendByDefault) flags |= RasterImage::SystemBlend;
    }
    // These two bits report something missing, so they are set when the field is false.
    if (!halftoneStretch) flags |= RasterImage::NoHalftoneStretch;
    if (!bridgeAllowed) flags |= RasterImage::BridgeUnavailable;
    return flags;
}

const ImagingCapabilities& ImagingCapabilities::current() {
    return active();
}
void ImagingCapabilities::setForTesting(const ImagingCapabilities& profile) {
    active() = profile;
}
void ImagingCapabilities::resetForTesting() {
    active() = ImagingCapabilities();
}

} // namespace korvane
