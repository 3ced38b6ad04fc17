// Drawing a drop shadow at once, without keeping it.
#include "graphics/RasterImage.h"

namespace korvane {

bool RasterImage::RenderDropShadow_JIT(DeviceContext* hdc, int32_t X, int32_t Y, int32_t blurDepth,
                                       int32_t Color, int32_t Opacity) const {
    const std::unique_ptr<RasterImage> shadow = CreateDropShadow(blurDepth, Color);
    if (!shadow) return false;
    return shadow->Render(hdc, X, Y, 0, 0, 0, 0, 0, 0, Opacity, true, true, nullptr, -1, 0, 0,
                          false);
}

} // namespace korvane
