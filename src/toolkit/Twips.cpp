#include "toolkit/Twips.h"

#include "core/Conversions.h"

#include <limits>

namespace korvane {

int Twips::toPixels(double twips) {
    const double pixels = conv::roundHalfEven(twips / kPerPixel);
    // Geometry beyond what a widget can take is clamped rather than overflowing the int.
    constexpr double limit = double(std::numeric_limits<int>::max() / 2);
    if (!(pixels < limit)) return int(limit);
    if (!(pixels > -limit)) return -int(limit);
    return int(pixels);
}

int Twips::toSide(double twips) {
    const int pixels = toPixels(twips);
    return pixels < 0 ? 0 : (pixels > kMaxSide ? kMaxSide : pixels);
}

} // namespace korvane
