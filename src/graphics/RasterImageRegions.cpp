// The image's hit-test and window area from its alpha.
#include "graphics/RasterImage.h"

#include "graphics/RegionFromAlpha.h"

namespace korvane {

QRegion RasterImage::CreateRegion(int32_t Style, int32_t xOffset, int32_t yOffset) const {
    if (m_pixels.empty() || Style < 0 || Style > 2) return {};
    QRegion region = regions::RegionFromAlpha(*this, Style);
    if (!region.isEmpty() && (xOffset != 0 || yOffset != 0)) region.translate(xOffset, yOffset);
    return region;
}

} // namespace korvane
