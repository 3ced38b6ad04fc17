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
    setIsGDIplusEnabled(true);
    m_highQuality = isGDIplusEnabled();
}

RasterImage::~RasterImage() = default;

bool RasterImage::InitializeDIB(int32_t Width, int32_t Height) {
    if (!initializeUnfilled(Width, Height)) return false;
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0));
    return true;
}

bool RasterImage::initializeUnfilled(int32_t Width, int32_t Height) {
    DestroyDIB();
    const int64_t height = std::llabs(int64_t(Height));
    if (!imaging::imageSizeAllowed(Width, height)) return false;
    m_pixels.resize(size_t(Width) * size_t(height) * 4);
    m_width = Width;
    m_height = int32_t(height);
    m_alpha = true;
    m_imageType = 0;
    if (m_manageOwnDC && !m_ownDC) m_ownDC = std::make_unique<DeviceContext>();
    return true;
}

void RasterImage::DestroyDIB() {
    releaseOwnDC();
    if (!m_pixels.empty()) m_originalBytes.clear();
    decltype(m_pixels)().swap(m_pixels);
    m_width = 0;
    m_height = 0;
    m_alpha = false;
    m_imageType = -1;
}

void RasterImage::EraseDIB() {
    if (m_pixels.empty()) return;
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0));
    m_imageType = 0;
    m_alpha = true;
}

void RasterImage::setIsAlphaBlendFriendly(bool enabled) {
    if (enabled) {
        if (m_capabilityFlags & AlphaBlendUsable) m_capabilityFlags |= AlphaBlendFriendly;
    } else {
        m_capabilityFlags &= ~AlphaBlendFriendly;
    }
}

void RasterImage::setIsGDIplusEnabled(bool enabled) {
    if (enabled == isGDIplusEnabled()) return;
    m_capabilityFlags &= ~GdiPlusEnabled;
    if (enabled && !(m_capabilityFlags & NoGdiPlus)) {
        int32_t token = 0;
        if (QtImageBridge().isGDIplusOk(token, false)) m_capabilityFlags |= GdiPlusEnabled;
    }
}

bool RasterImage::isZlibEnabled() const {
    QString name;
    int32_t code = 0;
    bool isCdecl = false;
    bool hasCompress2 = false;
    return ImageReaderSupport::ProbeZlib(name, code, isCdecl, hasCompress2, true);
}

} // namespace korvane
