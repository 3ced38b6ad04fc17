// The image's hit-test and window area from its alpha.
#include "graphics/RasterImage.h"

#include "graphics/RegionFromAlpha.h"

namespace korvane {

QRegion RasterImage::createRegion(int32_t style, int32_t xOffset, int32_t yOffset) const {
    if (m_pixels.empty() || style < 0 || style > 2) return {};
    QRegion region = regions::regionFromAlpha(*this, style);
    if (!region.isEmpty() && (xOffset != 0 || yOffset != 0)) region.translate(xOffset, yOffset);
    return region;
}

} // namespace korvane
