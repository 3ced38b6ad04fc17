#include "DesktopClose.h"

#include "support/ui/XcbAtom.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace korvane::test {

bool closeThroughDesktop(const QString& window) {
    xcb_connection_t* link = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(link) != 0) {
        xcb_disconnect(link);
        return false;
    }
    const xcb_window_t target = xcb_window_t(window.toULong());
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = target;
    close.type = xcbAtom(link, "WM_PROTOCOLS");
    close.data.data32[0] = xcbAtom(link, "WM_DELETE_WINDOW");
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(link, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    // A round trip before the connection closes: the server has then taken the request, which it
    // may drop when it finds the connection closed first.
    free(xcb_get_input_focus_reply(link, xcb_get_input_focus(link), nullptr));
    const bool sent = xcb_connection_has_error(link) == 0;
    xcb_disconnect(link);
    return sent && close.type != XCB_NONE && close.data.data32[0] != XCB_NONE;
}

} // namespace korvane::test
