/*
 * Lets a test act on a window from outside the program, over an X connection of its own that is
 * opened and closed within each call. One function asks the window to close the way a desktop
 * does; the other waits until the window manager has answered a harmless request about the window.
 * Both take the window id as decimal text and return false when no connection can be made.
 */
#include "DesktopClose.h"

#include "support/ui/XcbAtom.h"

#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include <poll.h>

namespace korvane::test {

// True means that the server took the request, not that the window has closed: the program may
// still ask or refuse.
bool closeThroughDesktop(const QString& window) {
    xcb_connection_t* link = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so the error has to be asked for, and the
    // object still has to be released with xcb_disconnect.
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
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(link, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    // A round trip before the connection closes: the server has then taken the request, which it
    // may drop when it finds the connection closed first.
    free(xcb_get_input_focus_reply(link, xcb_get_input_focus(link), nullptr));
    const bool sent = xcb_connection_has_error(link) == 0;
    xcb_disconnect(link);
    // An atom that could not be obtained would make the message meaningless even though it was
    // sent, so that counts as failure too.
    return sent && close.type != XCB_NONE && close.data.data32[0] != XCB_NONE;
}

// Asks the window manager to remove a state the window does not have, then waits for it to write
// the window's state property again. The server reports such a write even when the value is
// unchanged, so the request alters nothing yet its handling can be seen.
bool waitWindowManagerCaughtUp(const QString& window, int timeoutMs) {
    xcb_connection_t* link = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(link) != 0) {
        xcb_disconnect(link);
        return false;
    }
    const xcb_window_t target = xcb_window_t(window.toULong());
    const xcb_atom_t states = xcbAtom(link, "_NET_WM_STATE");
    const xcb_atom_t noSuchState = xcbAtom(link, "_KORVANE_TEST_NO_SUCH_STATE");
    // This connection hears of the window's property changes; what the program hears is its own.
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the request goes out, or the answer could come before this connection
    // listens for it.
    xcb_change_window_attributes(link, target, XCB_CW_EVENT_MASK, &propertyChanges);
    // "Remove" the state, asked as a pager asks.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = target;
    request.type = states;
    request.data.data32[0] = 0;
    request.data.data32[1] = noSuchState;
    request.data.data32[3] = 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(link)).data->root;
    // State requests go to the root window with these masks, which is where a window manager
    // listens; the window concerned is named inside the event.
    xcb_send_event(link, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    // xcb buffers requests, and the loop below only reads, so without this the request might never
    // leave.
    xcb_flush(link);
    bool answered = false;
    const QDeadlineTimer deadline(timeoutMs);
    while (!answered && !deadline.hasExpired() && xcb_connection_has_error(link) == 0) {
        // The queue is emptied before sleeping: xcb may already have read events off the socket,
        // and poll would not wake for those.
        while (xcb_generic_event_t* event = xcb_poll_for_event(link)) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // The top bit only marks events sent by another client, so it is masked off before
            // comparing the type.
            answered = answered || ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                    change->window == target && change->atom == states);
            std::free(event);
        }
        if (answered) break;
        // Sleeps at most 100 ms at a time: with 250 ms left, the waits are 100, 100 and 50. The
        // lower bound of 1 keeps a negative remaining time from turning into an endless poll.
        pollfd readable{xcb_get_file_descriptor(link), POLLIN, 0};
        ::poll(&readable, 1, int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
    }
    xcb_disconnect(link);
    return answered && states != XCB_NONE && noSuchState != XCB_NONE;
}

} // namespace korvane::test
