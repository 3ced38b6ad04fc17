/*
 * Keeps an image's pixel buffer and its capability flags. Creating an image empties the old one
 * first, so a refused size leaves the object without an image rather than with the previous one.
 */
#include "imaging/c32bppDIB.h"

#include "imaging/ImageLimits.h"
#include "imaging/ImagingCapabilities.h"
#include "imaging/cGDIPlus.h"
#include "imaging/modParsers.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

c32bppDIB::c32bppDIB() {
    // The flags must be in place before the next call, which tests them.
    m_capabilityFlags = ImagingCapabilities::current().capabilityFlags();
    setIsGDIplusEnabled(true);
    m_highQuality = isGDIplusEnabled();
}

c32bppDIB::~c32bppDIB() = default;

bool c32bppDIB::InitializeDIB(int32_t Width, int32_t Height) {
    if (!initializeUnfilled(Width, Height)) return false;
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0));
    return true;
}

bool c32bppDIB::initializeUnfilled(int32_t Width, int32_t Height) {
    DestroyDIB();
    // Widening before taking the absolute value keeps the lowest 32-bit height from overflowing. A
    // 3 x -2 request gives 2 rows and 3 * 2 * 4 = 24 bytes.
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

void c32bppDIB::DestroyDIB() {
    releaseOwnDC();
    // Original bytes stored while there is no image survive this call, and so a following
    // InitializeDIB.
    if (!m_pixels.empty()) m_originalBytes.clear();
    // Swapping with a temporary gives the memory back; clear() would keep the capacity.
    decltype(m_pixels)().swap(m_pixels);
    m_width = 0;
    m_height = 0;
    m_alpha = false;
    m_imageType = -1;
}

void c32bppDIB::EraseDIB() {
    if (m_pixels.empty()) return;
    std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0));
    m_imageType = 0;
    m_alpha = true;
}

void c32bppDIB::setIsAlphaBlendFriendly(bool enabled) {
    if (enabled) {
        if (m_capabilityFlags & AlphaBlendUsable) m_capabilityFlags |= AlphaBlendFriendly;
    } else {
        m_capabilityFlags &= ~AlphaBlendFriendly;
    }
}

// Enabling is only a request: the flag stays off when NoGdiPlus is set or the probe fails, so read
// isGDIplusEnabled() afterwards.
void c32bppDIB::setIsGDIplusEnabled(bool enabled) {
    if (enabled == isGDIplusEnabled()) return;
    m_capabilityFlags &= ~GdiPlusEnabled;
    if (enabled && !(m_capabilityFlags & NoGdiPlus)) {
        int32_t token = 0;
        if (cGDIPlus().isGDIplusOk(token, false)) m_capabilityFlags |= GdiPlusEnabled;
    }
}

bool c32bppDIB::isZlibEnabled() const {
    QString name;
    int32_t code = 0;
    bool isCdecl = false;
    bool hasCompress2 = false;
    return modParsers::ProbeZlib(name, code, isCdecl, hasCompress2, true);
}

} // namespace korvane
