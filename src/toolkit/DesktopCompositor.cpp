/*
 * Finds out whether translucent windows get blended by asking the X server who owns the
 * compositing selection of the screen named in DISPLAY.
 */
#include "toolkit/DesktopCompositor.h"

#include "toolkit/X11Display.h"

#include <QGuiApplication>

#include <cstdlib>
#include <string>

namespace korvane {

namespace {

// The compositing selection of the default screen, "_NET_WM_CM_S<n>".
bool x11CompositorRunning(xcb_connection_t* connection, int screen) {
    const xcb_atom_t selection =
        X11Display::atom(connection, "_NET_WM_CM_S" + std::to_string(screen), false);
    if (selection == XCB_NONE) return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    // A null reply, from a failed request, counts as no compositor.
    const bool running = owner != nullptr && owner->owner != XCB_NONE;
    std::free(owner);
    return running;
}

} // namespace

bool DesktopCompositor::isRunning() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    xcb_connection_t* connection = X11Display::connection();
    if (connection == nullptr) return true;
    int screen = 0;
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    const int colon = display.lastIndexOf(':');
    // Only a dot after the last colon starts a screen number: ":0.1" gives screen 1, while
    // "host.example:0" stays at 0, as does a suffix toInt cannot read.
    if (dot > colon && colon >= 0) screen = display.mid(dot + 1).toInt();
    return x11CompositorRunning(connection, screen);
}

} // namespace korvane
