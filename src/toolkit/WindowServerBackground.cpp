#include "toolkit/WindowServerBackground.h"

#include "toolkit/X11Display.h"

#include <QImage>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace korvane::WindowServerBackground {

namespace {

// The largest side of the background made: the server holds it while a cover stands.
constexpr int kMaxSide = 8192;

// Whether the server keeps pixels of that depth as 32-bit words in the order of this machine's
// images (blue, green, red, then the alpha or an unused byte).
bool keepsPixelsAsImagesDo(const xcb_setup_t* setup, uint8_t depth) {
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem != 0;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    }
    return false;
}

// Writes the image into the drawable at (x, y), in bands that each fit one request.
void putImage(xcb_connection_t* link, xcb_drawable_t target, xcb_gcontext_t context, uint8_t depth,
              const QImage& image, int x, int y) {
    const qsizetype rowBytes = image.bytesPerLine();
    constexpr uint64_t kRequestHeader = 24;
    const uint64_t requestBytes =
        std::min<uint64_t>(uint64_t(xcb_get_maximum_request_length(link)) * 4, 4u << 20);
    const int bandRows =
        std::max(1, int((requestBytes - std::min(requestBytes, kRequestHeader)) / rowBytes));
    for (int row = 0; row < image.height(); row += bandRows) {
        const int rows = std::min(bandRows, image.height() - row);
        xcb_put_image(link, XCB_IMAGE_FORMAT_Z_PIXMAP, target, context, uint16_t(image.width()),
                      uint16_t(rows), int16_t(x), int16_t(y + row), 0, depth,
                      uint32_t(rowBytes * rows), image.constScanLine(row));
    }
}

// Fills the rectangle of the drawable with the image laid as tiles from `origin`.
void fillTiled(xcb_connection_t* link, xcb_drawable_t target, xcb_gcontext_t context, uint8_t depth,
               const QImage& tile, QPoint origin, const QRect& area) {
    if (area.isEmpty()) return;
    const xcb_pixmap_t pixmap = xcb_generate_id(link);
    xcb_create_pixmap(link, depth, pixmap, target, uint16_t(tile.width()), uint16_t(tile.height()));
    const uint32_t solid = XCB_FILL_STYLE_SOLID;
    putImage(link, pixmap, context, depth, tile, 0, 0);
    const uint32_t tiled[] = {XCB_FILL_STYLE_TILED, pixmap, uint32_t(origin.x()),
                              uint32_t(origin.y())};
    xcb_change_gc(link, context,
                  XCB_GC_FILL_STYLE | XCB_GC_TILE | XCB_GC_TILE_STIPPLE_ORIGIN_X |
                      XCB_GC_TILE_STIPPLE_ORIGIN_Y,
                  tiled);
    const xcb_rectangle_t rectangle{int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
                                    uint16_t(area.height())};
    xcb_poly_fill_rectangle(link, target, context, 1, &rectangle);
    xcb_change_gc(link, context, XCB_GC_FILL_STYLE, &solid);
    xcb_free_pixmap(link, pixmap);
}

// The window's X window, when it has one on an X11 display.
xcb_window_t serverWindow(QWidget& window, xcb_connection_t* link) {
    if (link == nullptr || !window.isWindow() || window.windowHandle() == nullptr ||
        !window.testAttribute(Qt::WA_WState_Created))
        return XCB_NONE;
    return xcb_window_t(window.winId());
}

} // namespace

bool setDrawnOut(QWidget& window, const QImage& picture) {
    xcb_connection_t* link = X11Display::connection();
    const xcb_window_t id = serverWindow(window, link);
    if (id == XCB_NONE || picture.isNull() || picture.width() > kMaxSide ||
        picture.height() > kMaxSide)
        return false;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(link, xcb_get_geometry(link, id), nullptr);
    if (geometry == nullptr) return false;
    const uint8_t depth = geometry->depth;
    std::free(geometry);
    if ((depth != 24 && depth != 32) || !keepsPixelsAsImagesDo(xcb_get_setup(link), depth))
        return false;
    const QImage image = picture.convertToFormat(depth == 32 ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);

    // Over the screen, so that a window grown to any size the screen shows is covered.
    const qreal ratio = window.devicePixelRatioF();
    QSize extent = image.size();
    if (const QScreen* screen = window.screen())
        extent = extent.expandedTo(screen->virtualSize() * ratio);
    extent = extent.expandedTo(window.size() * ratio).boundedTo(QSize(kMaxSide, kMaxSide));

    const xcb_pixmap_t background = xcb_generate_id(link);
    xcb_create_pixmap(link, depth, background, id, uint16_t(extent.width()),
                      uint16_t(extent.height()));
    const xcb_gcontext_t context = xcb_generate_id(link);
    xcb_create_gc(link, context, background, 0, nullptr);
    putImage(link, background, context, depth, image, 0, 0);
    const int right = image.width();
    const int bottom = image.height();
    fillTiled(link, background, context, depth, image.copy(right - 1, 0, 1, bottom),
              QPoint(right, 0), QRect(right, 0, extent.width() - right, bottom));
    fillTiled(link, background, context, depth, image.copy(0, bottom - 1, right, 1),
              QPoint(0, bottom), QRect(0, bottom, right, extent.height() - bottom));
    fillTiled(link, background, context, depth, image.copy(right - 1, bottom - 1, 1, 1),
              QPoint(right, bottom),
              QRect(right, bottom, extent.width() - right, extent.height() - bottom));
    xcb_change_window_attributes(link, id, XCB_CW_BACK_PIXMAP, &background);
    // The window holds the background; the program's names of it go.
    xcb_free_gc(link, context);
    xcb_free_pixmap(link, background);
    xcb_flush(link);
    return true;
}

void clear(QWidget& window) {
    xcb_connection_t* link = X11Display::connection();
    const xcb_window_t id = serverWindow(window, link);
    if (id == XCB_NONE) return;
    const uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(link, id, XCB_CW_BACK_PIXMAP, &none);
    xcb_flush(link);
}

} // namespace korvane::WindowServerBackground
