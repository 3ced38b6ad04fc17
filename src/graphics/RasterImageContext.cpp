// The image object's own drawing context over its pixels.
#include "graphics/DeviceContext.h"
#include "graphics/PixelView.h"
#include "graphics/RasterImage.h"

namespace korvane {

void RasterImage::releaseOwnDC() {
    // The context must never outlive the pixels it draws on.
    m_ownDC.reset();
    m_dcSelected = false;
}

void RasterImage::setManageOwnDC(bool bManage) {
    if (!bManage) {
        releaseOwnDC();
    } else if (!m_ownDC && !m_pixels.empty()) {
        m_ownDC = std::make_unique<DeviceContext>();
    }
    m_manageOwnDC = bManage;
}

DeviceContext* RasterImage::LoadDIBinDC(bool bLoad) {
    if (bLoad) {
        if (m_pixels.empty()) return nullptr;
        if (!m_ownDC) m_ownDC = std::make_unique<DeviceContext>();
        if (!m_dcSelected) {
            m_ownDC->selectPixels(m_pixels.data(), m_width, m_height, true);
            m_dcSelected = true;
        }
        return m_ownDC.get();
    }
    if (m_dcSelected) {
        m_ownDC->deselectPixels();
        m_dcSelected = false;
        if (!m_manageOwnDC) m_ownDC.reset();
    }
    return nullptr;
}

PixelView RasterImage::pixelView() const {
    if (m_pixels.empty()) return {};
    return {m_pixels.data(), m_width, m_height};
}

} // namespace korvane
