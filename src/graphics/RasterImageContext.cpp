// The image object's own drawing context over its pixels.
#include "graphics/DeviceContext.h"
#include "graphics/PixelView.h"
#include "graphics/RasterImage.h"

namespace korvane {

void RasterImage::releaseOwnContext() {
    // The context must never outlive the pixels it draws on.
    m_ownContext.reset();
    // closeContext() dereferences the context whenever this flag is set, so the two have to be
    // cleared together.
    m_contextSelected = false;
}

void RasterImage::setKeepsOwnContext(bool keep) {
    if (!keep) {
        releaseOwnContext();
    } else if (!m_ownContext && !m_pixels.empty()) {
        m_ownContext = std::make_unique<DeviceContext>();
    }
    m_keepsOwnContext = keep;
}

// Opens are not counted: a second call finds the pixels already selected, and a single
// closeContext() ends the selection for every caller. The image keeps ownership of the returned
// pointer.
DeviceContext* RasterImage::openContext() {
    if (m_pixels.empty()) return nullptr;
    if (!m_ownContext) m_ownContext = std::make_unique<DeviceContext>();
    if (!m_contextSelected) {
        m_ownContext->selectPixels(m_pixels.data(), m_width, m_height, true);
        m_contextSelected = true;
    }
    return m_ownContext.get();
}

void RasterImage::closeContext() {
    if (!m_contextSelected) return;
    m_ownContext->deselectPixels();
    m_contextSelected = false;
    // Unless the context is kept, the next openContext() makes a new one; a kept one only needs
    // its pixels selected again.
    if (!m_keepsOwnContext) m_ownContext.reset();
}

PixelView RasterImage::pixelView() const {
    if (m_pixels.empty()) return {};
    return {m_pixels.data(), m_width, m_height};
}

} // namespace korvane
