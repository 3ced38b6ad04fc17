#include "support/ui/DesktopInput.h"

#include "support/ui/XcbAtom.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <cstdlib>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

bool xdotool(const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable("xdotool");
    EXPECT_FALSE(program.isEmpty()) << "xdotool is missing: run scripts/setup";
    return !program.isEmpty() && QProcess::execute(program, arguments) == 0;
}

} // namespace

void clickScreen(QPoint at, int button) {
    EXPECT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                         QString::number(button)}));
}

bool activateThroughDesktop(QWidget& window) {
    return xdotool({"windowactivate", QString::number(window.winId())});
}

bool minimiseThroughDesktop(QWidget& window) {
    return xdotool({"windowminimize", QString::number(window.winId())});
}

bool unmaximiseThroughDesktop(QWidget& window) {
    // Another connection to the display: the program hears of the request only through what the
    // window manager does.
    xcb_connection_t* link = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(link)) {
        xcb_disconnect(link);
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = xcbAtom(link, "_NET_WM_STATE");
    message.data.data32[0] = 0; // remove
    message.data.data32[1] = xcbAtom(link, "_NET_WM_STATE_MAXIMIZED_VERT");
    message.data.data32[2] = xcbAtom(link, "_NET_WM_STATE_MAXIMIZED_HORZ");
    message.data.data32[3] = 2; // from a pager or taskbar, as the user asked for it
    xcb_send_event(link, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    const bool sent = xcb_flush(link) > 0 && !xcb_connection_has_error(link);
    xcb_disconnect(link);
    return sent;
}

int managedState(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* link = x11 ? x11->connection() : nullptr;
    if (!link || !window.windowHandle()) return -1;
    const xcb_atom_t atom = xcbAtom(link, "WM_STATE");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        link, xcb_get_property(link, 0, xcb_window_t(window.winId()), atom, atom, 0, 2), nullptr);
    int state = -1;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        state = int(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return state;
}

} // namespace korvane::test
