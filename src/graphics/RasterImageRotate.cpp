// Turned drawing: the bridge first, else the engine samples the turned picture itself.
#include "core/Conversions.h"
#include "graphics/PixelBlock.h"
#include "graphics/PixelView.h"
#include "graphics/QtImageBridge.h"
#include "graphics/RasterImage.h"
#include "graphics/TurnedSampler.h"

#include <cmath>
#include <limits>

namespace korvane {

bool RasterImage::RenderRotated(DeviceContext* destinationDC, float Angle, int32_t DestX,
                                int32_t DestY, int32_t DestWidth, int32_t DestHeight, int32_t SrcX,
                                int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight, int32_t Opacity,
                                RasterImage* destHostDIB, int32_t grayScale,
                                float LightAdjustment) {
    if (isGDIplusEnabled() &&
        QtImageBridge().RenderGDIplus(*this, destinationDC, Angle, Opacity, DestX, DestY, DestWidth,
                                      DestHeight, SrcX, SrcY, SrcWidth, SrcHeight, m_highQuality,
                                      grayScale, m_gdiToken, LightAdjustment))
        return true;
    if (m_pixels.empty() || DestWidth == 0 || DestHeight == 0 || SrcWidth < 1 || SrcHeight < 1 ||
        !std::isfinite(Angle))
        return false;

    int64_t dx = DestX, dy = DestY;
    if (DestWidth < 0) dx += DestWidth;
    if (DestHeight < 0) dy += DestHeight;

    // The pixel source: a mirrored or lightened copy when one is needed, else the image itself.
    PixelBlock work;
    float light = LightAdjustment;
    if (!MirrorPixels(SrcX, SrcY, SrcWidth, SrcHeight, DestWidth, DestHeight, work, nullptr,
                      light)) {
        if (DestWidth < 0 || DestHeight < 0) return false; // the area does not fit the image
        if (light != 0) AdjustLightness(this, light, work);
    }
    const PixelView src =
        work.empty() ? pixelView() : PixelView{work.bits(), work.width(), work.height()};

    const double scaleX = double(DestWidth) / SrcWidth, scaleY = double(DestHeight) / SrcHeight;
    const double whole = conv::roundHalfEven(double(Angle));
    const double a = std::fmod(whole, 360.0);
    const double theta = -(4 * std::atan(1.0) * a) / 180;
    const double cx1 = std::cos(theta) / scaleX, sx1 = std::sin(theta) / scaleX;
    const double cy1 = std::cos(theta) / scaleY, sy1 = std::sin(theta) / scaleY;

    const int64_t squares = int64_t(DestWidth) * DestWidth + int64_t(DestHeight) * DestHeight;
    if (squares > std::numeric_limits<int32_t>::max()) return false;
    const int32_t D = int32_t(conv::roundHalfEven(std::sqrt(double(squares))));

    RasterImage square;
    if (!square.initializeUnfilled(D, D)) return false; // the sampler writes every pixel
    square.setIsGDIplusEnabled(isGDIplusEnabled());
    square.setHighQualityInterpolation(m_highQuality);

    TurnSampling turn;
    turn.source = src;
    turn.left = SrcX;
    turn.bottom = src.rows - SrcHeight - SrcY;
    turn.width = SrcWidth;
    turn.height = SrcHeight;
    turn.side = D;
    turn.centreX = SrcX + SrcWidth / 2;
    turn.centreY = turn.bottom + SrcHeight / 2;
    turn.offsetX = (D - SrcWidth) / 2;
    turn.offsetY = (D - SrcHeight) / 2;
    turn.cx1 = cx1;
    turn.sx1 = sx1;
    turn.cy1 = cy1;
    turn.sy1 = sy1;
    turn.bilinear = m_highQuality;
    sampleTurnedSquare(turn, square.m_pixels.data());
    work.clear();

    square.setGdiToken(m_gdiToken);
    const int64_t cornerX = dx + DestWidth / 2 - D / 2, cornerY = dy + DestHeight / 2 - D / 2;
    return square.Render(destinationDC, int32_t(cornerX), int32_t(cornerY), 0, 0, 0, 0, 0, 0,
                         Opacity, true, destHostDIB == nullptr, destHostDIB, grayScale, 0, 0,
                         false);
}

} // namespace korvane
