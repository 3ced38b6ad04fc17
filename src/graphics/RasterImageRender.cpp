// The drawing entry point of the image object: argument rules and the choice of the method.
#include "graphics/DeviceContext.h"
#include "graphics/PixelBlock.h"
#include "graphics/QtImageBridge.h"
#include "graphics/RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace korvane {

namespace {

bool fitsInt32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// A turn that is not a whole number of full turns.
bool isRotation(float angle) {
    const double whole = std::trunc(double(angle));
    return double(angle) != whole || std::fmod(whole, 360.0) != 0;
}

} // namespace

bool RasterImage::render(DeviceContext* context, const RenderRequest& request) {
    return draw(context, nullptr, request);
}

bool RasterImage::renderInto(RasterImage& target, const RenderRequest& request) {
    return draw(nullptr, &target, request);
}

bool RasterImage::draw(DeviceContext* context, RasterImage* targetImage, RenderRequest request) {
    if (request.opacity < 1) return !m_pixels.empty();
    if (m_pixels.empty()) return false;
    if (!context && !targetImage) return false;
    // An image is never drawn into itself, and an angle must be a number.
    if (targetImage == this || !std::isfinite(request.angle)) return false;

    // The rectangle arithmetic runs in 64 bits; a value that leaves the 32-bit range draws
    // nothing rather than wrapping round.
    int64_t dw = request.target.width == 0 ? m_width : request.target.width;
    int64_t dh = request.target.height == 0 ? m_height : request.target.height;
    int64_t sx = std::max(request.source.x, 0), sy = std::max(request.source.y, 0);
    int64_t sw = request.source.width, sh = request.source.height;
    if (sw == 0) {
        sw = m_width;
    } else if (sw < 0) {
        sw = -sw;
        dw = -dw;
    }
    if (sh == 0) {
        sh = m_height;
    } else if (sh < 0) {
        sh = -sh;
        dh = -dh;
    }
    if (sx + sw > m_width) sw = m_width - sx;
    if (sy + sh > m_height) sh = m_height - sy;
    // A source area that starts beyond the image's edge holds nothing to draw.
    if (sw < 1 || sh < 1) return false;

    const bool rotated = isRotation(request.angle);
    const int32_t opacity =
        std::abs(request.opacity) % 100 == 0 ? 100 : std::abs(request.opacity) % 100;
    if (!(request.lightness >= -100 && request.lightness <= 100)) request.lightness = 0;

    int64_t dx = request.target.x, dy = request.target.y;
    if (request.centreOnTarget) {
        if (rotated) {
            dx -= dw / 2;
            dy -= dh / 2;
        } else {
            dx -= std::abs(dw / 2);
            dy -= std::abs(dh / 2);
        }
    }
    if (!fitsInt32(dw) || !fitsInt32(dh) || !fitsInt32(dx) || !fitsInt32(dy) ||
        !fitsInt32(dx + dw) || !fitsInt32(dy + dh))
        return false;
    // From here on the request is settled, as the drawing steps expect it.
    request.target = {int32_t(dx), int32_t(dy), int32_t(dw), int32_t(dh)};
    request.source = {int32_t(sx), int32_t(sy), int32_t(sw), int32_t(sh)};
    request.opacity = opacity;
    request.centreOnTarget = false;
    // Whole turns draw unturned.
    if (!rotated) request.angle = 0;

    // A target image is drawn on through its own context, except by the own pipeline, which
    // writes its pixels directly.
    auto targetContext = [&] { return targetImage ? targetImage->openContext() : context; };
    auto releaseTarget = [&] {
        if (targetImage) targetImage->closeContext();
    };

    if (rotated) {
        const bool drawn = renderTurned(targetContext(), targetImage, request);
        releaseTarget();
        return drawn;
    }

    const RenderArea& target = request.target;
    const RenderArea& source = request.source;
    const bool mirrored = target.width < 0 || target.height < 0;
    const bool resized =
        std::abs(target.width) != source.width || std::abs(target.height) != source.height;
    bool useAlphaBlend = false;
    if (!(bridgeEnabled() && m_bridgeToken != 0))
        useAlphaBlend = systemBlendEnabled() && !mirrored &&
                        request.greyScale == RenderRequest::kColour && request.lightness == 0 &&
                        (!resized || !m_highQualityInterpolation);

    if (bridgeEnabled() && !useAlphaBlend) {
        const bool drawn = QtImageBridge().render(*this, targetContext(), request,
                                                  m_highQualityInterpolation, m_bridgeToken);
        releaseTarget();
        return drawn;
    }

    if (useAlphaBlend) {
        // The system blend reads the pixels through the object's own context; a context made
        // for this call, or a selection made for it, is undone before returning.
        const bool madeContext = !m_ownContext;
        if (madeContext) m_ownContext = std::make_unique<DeviceContext>();
        const bool selectedHere = !m_contextSelected;
        if (selectedHere) m_ownContext->selectPixels(m_pixels.data(), m_width, m_height, true);

        bool drawn = false;
        if (DeviceContext* dc = targetContext()) {
            const bool halfTone = request.smoothStretch && !(m_capabilityFlags & NoHalftoneStretch);
            const int32_t previousMode =
                halfTone ? dc->SetStretchBltMode(DeviceContext::HALFTONE) : 0;
            DeviceContext::BlendFunction blend;
            blend.SourceConstantAlpha = uint8_t(opacity * 255 / 100);
            blend.AlphaFormat = m_hasAlpha ? DeviceContext::AC_SRC_ALPHA : 0;
            drawn = dc->AlphaBlend(target.x, target.y, target.width, target.height, *m_ownContext,
                                   source.x, source.y, source.width, source.height, blend);
            if (halfTone) dc->SetStretchBltMode(previousMode);
        }
        releaseTarget();
        if (selectedHere) m_ownContext->deselectPixels();
        if (madeContext) m_ownContext.reset();
        return drawn;
    }

    // The own pipeline copies pixels only when mirroring or resizing needs it; the first copy
    // takes the lightness with it.
    PixelBlock mirroredBlock, resizedBlock;
    if (mirrored) mirrorPixels(request, mirroredBlock, nullptr);
    if (resized) {
        if (!stretchPixels(resizedBlock, mirroredBlock, nullptr, request)) return false;
        request.source.x = 0;
        request.source.y = 0;
        request.target.x = std::max(request.target.x, 0);
        request.target.y = std::max(request.target.y, 0);
    }
    PixelBlock& pixels = resizedBlock.empty() ? mirroredBlock : resizedBlock;
    return blendPixels(context, pixels, request, targetImage);
}

} // namespace korvane
