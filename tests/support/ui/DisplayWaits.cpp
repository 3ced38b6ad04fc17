/*
 * Asks the X server for window properties and geometry over the application's own xcb connection
 * and builds waits on the answers. Each wait hands waitUntil a condition that is read afresh every
 * time it is tried, so nothing is kept between tries. Without an X11 application connection() is
 * null: the property checks then come out false and placedGeometry gives an empty rectangle.
 */
#include "support/ui/DisplayWaits.h"

#include "support/MediaFixtures.h"
#include "support/ui/XcbAtom.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace korvane::test {

namespace {

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether the server holds the property on the window, read afresh.
bool hasProperty(QWidget& window, const QByteArray& name) {
    xcb_connection_t* link = connection();
    // The handle is checked first because winId() would create a native window for a widget that
    // has none yet.
    if (!link || !window.windowHandle()) return false;
    const xcb_atom_t atom = xcbAtom(link, name);
    if (atom == XCB_NONE) return false;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(link,
                               xcb_get_property(link, 0, xcb_window_t(window.winId()), atom,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
                               nullptr);
    // The type alone decides: the server answers with type None for a property the window lacks,
    // so a property with an empty value still counts as held.
    const bool held = reply && reply->type != XCB_NONE;
    std::free(reply);
    return held;
}

bool exposed(QWidget& window) {
    return window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed();
}

} // namespace

bool waitExposed(QWidget& window, int timeoutMs) {
    return waitUntil([&] { return exposed(window); }, timeoutMs);
}

bool waitProperty(QWidget& window, const QByteArray& name, int timeoutMs) {
    return waitUntil([&] { return hasProperty(window, name); }, timeoutMs);
}

bool waitManaged(QWidget& window, int timeoutMs) {
    return waitUntil(
        [&] {
            // Exposure is tested first, as it needs no round trip to the server.
            return exposed(window) && hasProperty(window, "WM_STATE") &&
                   hasProperty(window, "_NET_FRAME_EXTENTS");
        },
        timeoutMs);
}

bool waitTrayIconShown(int timeoutMs) {
    // The icon is a window of its own, which the notification area embeds and then shows.
    return waitUntil(
        [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                // The icon's class is private to Qt, so it is recognised by its meta-object name.
                if (qstrcmp(window->metaObject()->className(), "QSystemTrayIconSys") == 0 &&
                    exposed(*window))
                    return true;
            }
            return false;
        },
        timeoutMs);
}

QRect placedGeometry(QWidget& window) {
    xcb_connection_t* link = connection();
    if (!link || !window.windowHandle()) return {};
    const xcb_window_t id = xcb_window_t(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link)).data;
    // The geometry reply places a window relative to its parent, which may be a frame, so the
    // window's origin is translated to the root instead. A client area at (4, 24) in a borderless
    // frame at (100, 50) gives (104, 74).
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        link, xcb_translate_coordinates(link, id, screen->root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(link, xcb_get_geometry(link, id), nullptr);
    QRect placed;
    if (place && size) placed = QRect(place->dst_x, place->dst_y, size->width, size->height);
    std::free(place);
    std::free(size);
    return placed;
}

bool waitPlacedAt(QWidget& window, QPoint topLeft, int timeoutMs) {
    return waitUntil([&] { return placedGeometry(window).topLeft() == topLeft; }, timeoutMs);
}

} // namespace korvane::test
