// Copying the image into another image object, at its own size or scaled and mirrored.
#include "graphics/RasterImage.h"

#include "graphics/ImageLimits.h"
#include "graphics/PixelBlock.h"
#include "graphics/QtImageBridge.h"

#include <cstdlib>
#include <cstring>

namespace korvane {

void RasterImage::copyTo(std::unique_ptr<RasterImage>& target, int32_t newWidth, int32_t newHeight,
                         bool copyOriginal) {
    // Copying into itself would size the target, and so the source, afresh before reading it.
    if (m_pixels.empty() || target.get() == this) return;
    if (newWidth == 0) newWidth = m_width;
    if (newHeight == 0) newHeight = m_height;
    const int64_t width = std::llabs(int64_t(newWidth));
    const int64_t height = std::llabs(int64_t(newHeight));
    // A target that cannot take the size gets no pixels (a new one stays empty).
    if (!imaging::imageSizeAllowed(width, height)) return;
    if (!target) {
        auto made = std::make_unique<RasterImage>();
        made->setBridgeToken(m_bridgeToken);
        made->setBridgeEnabled(bridgeEnabled());
        made->setHighQualityInterpolation(m_highQualityInterpolation);
        const bool ok = made->create(int32_t(width), int32_t(height));
        target = std::move(made);
        if (!ok) return;
    } else {
        target->setBridgeToken(m_bridgeToken);
        if ((target->width() != width || target->height() != height) &&
            !target->create(int32_t(width), int32_t(height)))
            return;
    }
    RasterImage& out = *target;
    out.setHasAlpha(m_hasAlpha);
    out.setImageType(m_imageType);

    if (newWidth == m_width && newHeight == m_height) {
        std::memcpy(out.bits(), m_pixels.data(), m_pixels.size());
    } else {
        // A system blend that cannot stretch smoothly would make a coarse copy: it is left out
        // of scaled copies.
        const bool blendOff = (m_capabilityFlags & NoHalftoneStretch) && systemBlendEnabled();
        if (blendOff) m_capabilityFlags &= ~SystemBlend;
        // The whole image onto the whole copy; negative sizes mirror.
        RenderRequest request;
        request.target = {0, 0, newWidth, newHeight};
        request.source = {0, 0, m_width, m_height};
        request.smoothStretch = false;
        if (bridgeEnabled() && (!systemBlendEnabled() || m_highQualityInterpolation)) {
            QtImageBridge().render(*this, out.openContext(), request, true, m_bridgeToken);
            out.closeContext();
        } else if ((newWidth < 0 || newHeight < 0) && width == m_width && height == m_height) {
            PixelBlock unused;
            mirrorPixels(request, unused, &out);
        } else if (systemBlendEnabled() && !m_highQualityInterpolation) {
            renderInto(out, request);
        } else {
            // Mirrored first (into a work block) when a size is negative, then resampled.
            PixelBlock mirrored, output;
            mirrorPixels(request, mirrored, nullptr);
            stretchPixels(output, mirrored, &out, request);
        }
        if (blendOff) m_capabilityFlags |= SystemBlend;
    }
    if (copyOriginal) out.setOriginalBytes(m_originalBytes);
}

} // namespace korvane
