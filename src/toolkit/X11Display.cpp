#include "toolkit/X11Display.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <cstdlib>

namespace korvane::X11Display {

xcb_connection_t* connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* link, std::string_view name, bool onlyIfExists) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        link, xcb_intern_atom(link, onlyIfExists ? 1 : 0, uint16_t(name.size()), name.data()),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return found;
}

} // namespace korvane::X11Display
