// Copying the image into another image object, at its own size or scaled and
// mirrored.
#include "graphics/RasterImage.h"

#include "graphics/ImageLimits.h"
#include "graphics/PixelBlock.h"
#include "graphics/QtImageBridge.h"

#include <cstdlib>
#include <cstring>

namespace korvane {

void RasterImage::CopyImageTo(std::unique_ptr<RasterImage>& cDIBclass, int32_t newWidth,
                              int32_t newHeight, bool CopyOriginalFormat) {
    // Copying into itself would size the target, and so the source, afresh before reading it.
    if (m_pixels.empty() || cDIBclass.get() == this) return;
    if (newWidth == 0) newWidth = m_width;
    if (newHeight == 0) newHeight = m_height;
    const int64_t width = std::llabs(int64_t(newWidth));
    const int64_t height = std::llabs(int64_t(newHeight));
    // A target that cannot take the size gets no pixels (a new one stays empty).
    if (!imaging::imageSizeAllowed(width, height)) return;
    if (!cDIBclass) {
        auto made = std::make_unique<RasterImage>();
        made->setGdiToken(m_gdiToken);
        made->setIsGDIplusEnabled(isGDIplusEnabled());
        made->setHighQualityInterpolation(m_highQuality);
        const bool ok = made->InitializeDIB(int32_t(width), int32_t(height));
        cDIBclass = std::move(made);
        if (!ok) return;
    } else {
        cDIBclass->setGdiToken(m_gdiToken);
        if ((cDIBclass->Width() != width || cDIBclass->Height() != height) &&
            !cDIBclass->InitializeDIB(int32_t(width), int32_t(height)))
            return;
    }
    RasterImage& target = *cDIBclass;
    target.SetAlpha(m_alpha);
    target.SetImageType(m_imageType);

    if (newWidth == m_width && newHeight == m_height) {
        std::memcpy(target.BitsPointer(), m_pixels.data(), m_pixels.size());
    } else {
        // The Windows 98 family cannot stretch with its alpha blend: not for this
        // copy.
        const bool friendlyOff = (m_capabilityFlags & Win9xFamily) && isAlphaBlendFriendly();
        if (friendlyOff) m_capabilityFlags &= ~AlphaBlendFriendly;
        // The whole image onto the whole copy; negative sizes mirror.
        RenderRequest request;
        request.target = {0, 0, newWidth, newHeight};
        request.source = {0, 0, m_width, m_height};
        request.smoothStretch = false;
        if (isGDIplusEnabled() && (!isAlphaBlendFriendly() || m_highQuality)) {
            QtImageBridge().render(*this, target.LoadDIBinDC(true), request, true, m_gdiToken);
            target.LoadDIBinDC(false);
        } else if ((newWidth < 0 || newHeight < 0) && width == m_width && height == m_height) {
            PixelBlock unused;
            mirrorPixels(request, unused, &target);
        } else if (isAlphaBlendFriendly() && !m_highQuality) {
            renderInto(target, request);
        } else {
            // Mirrored first (into a work block) when a size is negative, then resampled.
            PixelBlock mirrored, output;
            mirrorPixels(request, mirrored, nullptr);
            stretchPixels(output, mirrored, &target, request);
        }
        if (friendlyOff) m_capabilityFlags |= AlphaBlendFriendly;
    }
    if (CopyOriginalFormat) target.SetOriginalFormat(m_originalBytes);
}

} // namespace korvane
