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

bool RasterImage::renderTurned(DeviceContext* context, RasterImage* targetImage,
                               const RenderRequest& request) {
    if (bridgeEnabled() &&
        QtImageBridge().render(*this, context, request, m_highQualityInterpolation, m_bridgeToken))
        return true;
    const RenderArea& target = request.target;
    if (m_pixels.empty() || target.width == 0 || target.height == 0 || request.source.width < 1 ||
        request.source.height < 1 || !std::isfinite(request.angle))
        return false;

    int64_t dx = target.x, dy = target.y;
    if (target.width < 0) dx += target.width;
    if (target.height < 0) dy += target.height;

    // The pixel source: a mirrored or lightened copy when one is needed, else the image itself.
    // The copy's request measures the area in the copy.
    PixelBlock work;
    RenderRequest copy = request;
    if (!mirrorPixels(copy, work, nullptr)) {
        if (target.width < 0 || target.height < 0) return false; // the area does not fit
        if (copy.lightness != 0) adjustLightness(this, copy.lightness, work);
    }
    const PixelView src =
        work.empty() ? pixelView() : PixelView{work.bits(), work.width(), work.height()};
    const RenderArea& area = copy.source;
    const int32_t width = copy.target.width, height = copy.target.height;

    const double scaleX = double(width) / area.width, scaleY = double(height) / area.height;
    const double whole = conv::roundHalfEven(double(request.angle));
    const double a = std::fmod(whole, 360.0);
    const double theta = -(4 * std::atan(1.0) * a) / 180;
    const double cx1 = std::cos(theta) / scaleX, sx1 = std::sin(theta) / scaleX;
    const double cy1 = std::cos(theta) / scaleY, sy1 = std::sin(theta) / scaleY;

    const int64_t squares = int64_t(width) * width + int64_t(height) * height;
    if (squares > std::numeric_limits<int32_t>::max()) return false;
    const int32_t side = int32_t(conv::roundHalfEven(std::sqrt(double(squares))));

    RasterImage square;
    if (!square.createUnfilled(side, side)) return false; // the sampler writes every pixel
    square.setBridgeEnabled(bridgeEnabled());
    square.setHighQualityInterpolation(m_highQualityInterpolation);

    TurnSampling turn;
    turn.source = src;
    turn.left = area.x;
    turn.bottom = src.rows - area.height - area.y;
    turn.width = area.width;
    turn.height = area.height;
    turn.side = side;
    turn.centreX = area.x + area.width / 2;
    turn.centreY = turn.bottom + area.height / 2;
    turn.offsetX = (side - area.width) / 2;
    turn.offsetY = (side - area.height) / 2;
    turn.cx1 = cx1;
    turn.sx1 = sx1;
    turn.cy1 = cy1;
    turn.sy1 = sy1;
    turn.bilinear = m_highQualityInterpolation;
    sampleTurnedSquare(turn, square.m_pixels.data());
    work.clear();

    // The square is drawn unturned with its centre on the target's; its lightness is in its
    // pixels already.
    square.setBridgeToken(m_bridgeToken);
    RenderRequest unturned;
    unturned.target.x = int32_t(dx + width / 2 - side / 2);
    unturned.target.y = int32_t(dy + height / 2 - side / 2);
    unturned.opacity = request.opacity;
    unturned.greyScale = request.greyScale;
    unturned.smoothStretch = targetImage == nullptr;
    return square.draw(context, targetImage, unturned);
}

} // namespace korvane
