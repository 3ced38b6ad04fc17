/*
 * Reads window sizes and single pixels from the X server over an xcb connection that lives as long
 * as the object; each read waits for its reply and frees it.
 */
#include "support/ui/ScreenReader.h"

#include <QColor>

#include <cstdlib>

namespace korvane::test {

// xcb_connect hands back an object even on failure, so callers check connected() first and the
// destructor can disconnect either way.
ScreenReader::ScreenReader() : m_link(xcb_connect(nullptr, nullptr)) {}

ScreenReader::~ScreenReader() {
    xcb_disconnect(m_link);
}

bool ScreenReader::connected() const {
    return xcb_connection_has_error(m_link) == 0;
}

QSize ScreenReader::size(xcb_window_t window) const {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_link, xcb_get_geometry(m_link, window), nullptr);
    const QSize found = geometry ? QSize(geometry->width, geometry->height) : QSize();
    std::free(geometry);
    return found;
}

std::optional<QRgb> ScreenReader::pixel(xcb_window_t window, QPoint at) const {
    // An error (a window gone or unmapped) is taken here, not left to pile up on the connection.
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(m_link,
                            xcb_get_image(m_link, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                          int16_t(at.x()), int16_t(at.y()), 1, 1, ~0u),
                            &error);
    std::free(error);
    std::optional<QRgb> found;
    if (image != nullptr && xcb_get_image_data_length(image) >= 4) {
        const uint8_t* bytes = xcb_get_image_data(image);
        // The bytes come blue first: 30 20 10 00 (hex) gives red 10, green 20, blue 30.
        found = qRgb(bytes[2], bytes[1], bytes[0]);
    }
    std::free(image);
    return found;
}

} // namespace korvane::test
