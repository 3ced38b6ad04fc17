// Drawing a drop shadow at once, without keeping it.
#include "graphics/RasterImage.h"

namespace korvane {

bool RasterImage::renderDropShadow(DeviceContext* context, int32_t blurDepth, int32_t color,
                                   const RenderRequest& request) const {
    const std::unique_ptr<RasterImage> shadow = createDropShadow(blurDepth, color);
    if (!shadow) return false;
    return shadow->render(context, request);
}

} // namespace korvane
