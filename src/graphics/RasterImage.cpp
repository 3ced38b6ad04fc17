/*
 * Manages the life of the pixel buffer and the capability switches. Making an image empties the
 * object first, so a refused size leaves it empty with imageType -1 instead of keeping the old
 * picture. Clearing gives up the drawing context before the pixels that may be selected into it.
 */
#include "graphics/RasterImage.h"

#include "graphics/DeviceContext.h"
#include "graphics/ImageLimits.h"
#include "graphics/ImageReaderSupport.h"
#include "graphics/ImagingCapabilities.h"
#include "graphics/QtImageBridge.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

RasterImage::RasterImage() {
    m_capabilityFlags = ImagingCapabilities::current().capabilityFlags();
    setBridgeEnabled(true);
    m_highQualityInterpolation = bridgeEnabled();
}

RasterImage::~RasterImage() = default;

bool RasterImage::create(int32_t width, int32_t height) {
    if (!createUnfilled(width, height)) return false;
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0));
    return true;
}

bool RasterImage::createUnfilled(int32_t width, int32_t height) {
    clear();
    // Widened before the sign is dropped, so -2147483648 becomes 2147483648 instead of
    // overflowing, and the limit check sees the true row count.
    const int64_t rows = std::llabs(int64_t(height));
    if (!imaging::imageSizeAllowed(width, rows)) return false;
    m_pixels.resize(size_t(width) * size_t(rows) * 4);
    m_width = width;
    m_height = int32_t(rows);
    m_hasAlpha = true;
    m_imageType = 0;
    if (m_keepsOwnContext && !m_ownContext) m_ownContext = std::make_unique<DeviceContext>();
    return true;
}

void RasterImage::clear() {
    releaseOwnContext();
    // Bytes stored while the image has no pixels survive, even through the clear that
    // createUnfilled starts with.
    if (!m_pixels.empty()) m_originalBytes.clear();
    m_metafileSource.clear();
    // Swapping with a temporary gives the memory back; the vector's own clear would keep its
    // capacity.
    decltype(m_pixels)().swap(m_pixels);
    m_width = 0;
    m_height = 0;
    m_hasAlpha = false;
    m_imageType = -1;
}

void RasterImage::erase() {
    if (m_pixels.empty()) return;
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0));
    m_imageType = 0;
    m_hasAlpha = true;
}

void RasterImage::setSystemBlendEnabled(bool enabled) {
    if (enabled) {
        if (m_capabilityFlags & SystemBlendAvailable) m_capabilityFlags |= SystemBlend;
    } else {
        // SystemBlendAvailable stays set, so flags of 9 become 8 and the blend can be switched on
        // again.
        m_capabilityFlags &= ~SystemBlend;
    }
}

void RasterImage::setBridgeEnabled(bool enabled) {
    if (enabled == bridgeEnabled()) return;
    m_capabilityFlags &= ~BridgeEnabled;
    if (enabled && !(m_capabilityFlags & BridgeUnavailable)) {
        if (QtImageBridge::isAvailable()) m_capabilityFlags |= BridgeEnabled;
    }
}

bool RasterImage::zlibAvailable() const {
    QString name;
    int32_t code = 0;
    bool isCdecl = false;
    bool hasCompress2 = false;
    return ImageReaderSupport::probeZlib(name, code, isCdecl, hasCompress2, true);
}

} // namespace korvane
