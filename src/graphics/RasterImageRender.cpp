// The drawing entry point of the image object: argument rules and the choice of the method.
#include "graphics/DeviceContext.h"
#include "graphics/PixelBlock.h"
#include "graphics/QtImageBridge.h"
#include "graphics/RasterImage.h"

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

bool RasterImage::Render(DeviceContext* destinationDC, int32_t DestX, int32_t DestY,
                         int32_t DestWidth, int32_t DestHeight, int32_t SrcX, int32_t SrcY,
                         int32_t SrcWidth, int32_t SrcHeight, int32_t Opacity, bool Blend,
                         bool SetHalfTone, RasterImage* destHostDIB, int32_t grayScale,
                         float LightAdjustment, float Angle, bool CenterOnDestXY) {
    Q_UNUSED(Blend);
    if (Opacity < 1) return !m_pixels.empty();
    if (m_pixels.empty()) return false;
    if (!destinationDC && !destHostDIB) return false;
    // An image is never drawn into itself, and an angle must be a number.
    if (destHostDIB == this || !std::isfinite(Angle)) return false;

    // The rectangle arithmetic runs in 64 bits; a value that leaves the 32-bit range draws
    // nothing, where the design raises its overflow error.
    int64_t dw = DestWidth == 0 ? m_width : DestWidth;
    int64_t dh = DestHeight == 0 ? m_height : DestHeight;
    int64_t sx = SrcX < 0 ? 0 : SrcX, sy = SrcY < 0 ? 0 : SrcY;
    int64_t sw = SrcWidth, sh = SrcHeight;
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

    const bool rotated = isRotation(Angle);
    const int32_t op = std::abs(Opacity) % 100 == 0 ? 100 : std::abs(Opacity) % 100;
    if (!(LightAdjustment >= -100 && LightAdjustment <= 100)) LightAdjustment = 0;

    int64_t dx = DestX, dy = DestY;
    if (CenterOnDestXY) {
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
    DestX = int32_t(dx);
    DestY = int32_t(dy);
    DestWidth = int32_t(dw);
    DestHeight = int32_t(dh);
    SrcX = int32_t(sx);
    SrcY = int32_t(sy);
    SrcWidth = int32_t(sw);
    SrcHeight = int32_t(sh);

    // A target image is drawn on through its own context, except by the own pipeline, which
    // writes its pixels directly.
    auto targetContext = [&] {
        return destHostDIB ? destHostDIB->LoadDIBinDC(true) : destinationDC;
    };
    auto releaseTarget = [&] {
        if (destHostDIB) destHostDIB->LoadDIBinDC(false);
    };

    if (rotated) {
        DeviceContext* dc = targetContext();
        const bool drawn =
            RenderRotated(dc, Angle, DestX, DestY, DestWidth, DestHeight, SrcX, SrcY, SrcWidth,
                          SrcHeight, op, destHostDIB, grayScale, LightAdjustment);
        releaseTarget();
        return drawn;
    }

    const bool mirrored = DestWidth < 0 || DestHeight < 0;
    const bool resized = std::abs(DestWidth) != SrcWidth || std::abs(DestHeight) != SrcHeight;
    bool useAlphaBlend = false;
    if (!(isGDIplusEnabled() && m_gdiToken != 0))
        useAlphaBlend = isAlphaBlendFriendly() && !mirrored && grayScale == -1 &&
                        LightAdjustment == 0 && (!resized || !m_highQuality);

    if (isGDIplusEnabled() && !useAlphaBlend) {
        const bool drawn = QtImageBridge().RenderGDIplus(
            *this, targetContext(), 0.0f, op, DestX, DestY, DestWidth, DestHeight, SrcX, SrcY,
            SrcWidth, SrcHeight, m_highQuality, grayScale, m_gdiToken, LightAdjustment);
        releaseTarget();
        return drawn;
    }

    if (useAlphaBlend) {
        // The system blend reads the pixels through the object's own context; a context made
        // for this call, or a selection made for it, is undone before returning.
        const bool madeContext = !m_ownDC;
        if (madeContext) m_ownDC = std::make_unique<DeviceContext>();
        const bool selectedHere = !m_dcSelected;
        if (selectedHere) m_ownDC->selectPixels(m_pixels.data(), m_width, m_height, true);

        bool drawn = false;
        if (DeviceContext* dc = targetContext()) {
            const bool halfTone = SetHalfTone && !(m_capabilityFlags & Win9xFamily);
            const int32_t previousMode =
                halfTone ? dc->SetStretchBltMode(DeviceContext::HALFTONE) : 0;
            DeviceContext::BlendFunction blend;
            blend.SourceConstantAlpha = uint8_t(op * 255 / 100);
            blend.AlphaFormat = m_alpha ? DeviceContext::AC_SRC_ALPHA : 0;
            drawn = dc->AlphaBlend(DestX, DestY, DestWidth, DestHeight, *m_ownDC, SrcX, SrcY,
                                   SrcWidth, SrcHeight, blend);
            if (halfTone) dc->SetStretchBltMode(previousMode);
        }
        releaseTarget();
        if (selectedHere) m_ownDC->deselectPixels();
        if (madeContext) m_ownDC.reset();
        return drawn;
    }

    // The own pipeline copies pixels only when mirroring or resizing needs it; the first copy
    // takes the lightness with it.
    PixelBlock mirroredBlock, resizedBlock;
    if (mirrored)
        MirrorPixels(SrcX, SrcY, SrcWidth, SrcHeight, DestWidth, DestHeight, mirroredBlock, nullptr,
                     LightAdjustment);
    if (resized) {
        if (!StretchPixels(resizedBlock, mirroredBlock, nullptr, SrcX, SrcY, SrcWidth, SrcHeight,
                           DestX, DestY, DestWidth, DestHeight, LightAdjustment))
            return false;
        SrcX = 0;
        SrcY = 0;
        DestX = std::max(DestX, 0);
        DestY = std::max(DestY, 0);
    }
    PixelBlock& source = resizedBlock.empty() ? mirroredBlock : resizedBlock;
    return BlendPixels(destinationDC, source, SrcX, SrcY, DestX, DestY, DestWidth, DestHeight,
                       op * 255 / 100, destHostDIB, grayScale, LightAdjustment);
}

} // namespace korvane
