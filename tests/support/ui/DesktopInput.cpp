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
