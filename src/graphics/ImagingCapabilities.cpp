#include "graphics/ImagingCapabilities.h"

namespace korvane {

namespace {
ImagingCapabilities& active() {
    static ImagingCapabilities profile;
    return profile;
}
} // namespace

int32_t ImagingCapabilities::capabilityFlags() const {
    if (platformId == 1) return minorVersion != 0 ? 24 : 32;
    if (majorVersion > 4) return 9;
    if (servicePackMajor < 6) return 32;
    return 0;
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
