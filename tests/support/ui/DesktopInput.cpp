#include "support/ui/DesktopInput.h"

#include "support/ui/DisplayWaits.h"
#include "support/ui/XcbAtom.h"
#include "toolkit/TrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <signal.h>

namespace korvane::test {

namespace {

bool xdotool(const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable("xdotool");
    EXPECT_FALSE(program.isEmpty()) << "xdotool is missing: run scripts/setup";
    return !program.isEmpty() && QProcess::execute(program, arguments) == 0;
}

struct ConnectionCloser {
    void operator()(xcb_connection_t* link) const { xcb_disconnect(link); }
};

// The desktop's own connection to the display, made on first use and kept for the life of the
// program: its requests reach the program only through what the window manager does, and what
// it reads is what the server holds, whatever the program's connection has yet to hear. Null
// where there is no display.
xcb_connection_t* desktopLink() {
    static std::unique_ptr<xcb_connection_t, ConnectionCloser> link;
    if (!link || xcb_connection_has_error(link.get())) link.reset(xcb_connect(nullptr, nullptr));
    return xcb_connection_has_error(link.get()) ? nullptr : link.get();
}

// The window's id on the server; none for a window not made on the display yet.
xcb_window_t windowId(QWidget& window) {
    return window.windowHandle() ? xcb_window_t(window.winId()) : xcb_window_t(XCB_NONE);
}

// Sends a client message about the window to the root window, where the window manager takes
// requests of other clients.
bool sendToManager(QWidget& window, const QByteArray& type, const std::array<uint32_t, 5>& data) {
    xcb_connection_t* link = desktopLink();
    const xcb_window_t id = windowId(window);
    if (!link || id == XCB_NONE) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = xcbAtom(link, type);
    for (size_t i = 0; i < data.size(); ++i)
        message.data.data32[i] = data[i];
    xcb_send_event(link, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    return xcb_flush(link) > 0 && !xcb_connection_has_error(link);
}

// "add" (1) or "remove" (0) both maximised states, from a pager or taskbar (2): as the user asked.
bool changeMaximised(QWidget& window, uint32_t action) {
    xcb_connection_t* link = desktopLink();
    if (!link) return false;
    return sendToManager(window, "_NET_WM_STATE",
                         {action, xcbAtom(link, "_NET_WM_STATE_MAXIMIZED_VERT"),
                          xcbAtom(link, "_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
}

// The 32-bit values of the window's property as the server has it now; empty when it has none.
std::vector<uint32_t> property32(QWidget& window, const QByteArray& name, xcb_atom_t type) {
    xcb_connection_t* link = desktopLink();
    const xcb_window_t id = windowId(window);
    if (!link || id == XCB_NONE) return {};
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        link, xcb_get_property(link, 0, id, xcbAtom(link, name), type, 0, 64), nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

void clickScreen(QPoint at, int button) {
    EXPECT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                         QString::number(button)}));
}

bool movePointer(QPoint to) {
    return xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())}) &&
           waitUntil([&] { return QCursor::pos() == to; }, kDisplayWaitMs);
}

bool pressPointerButton(int button) {
    return xdotool({"mousedown", QString::number(button)});
}

bool releasePointerButton(int button) {
    return xdotool({"mouseup", QString::number(button)});
}

bool pointerHeldByAnotherClient() {
    xcb_connection_t* link = desktopLink();
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!link || !x11) return false;
    // The program's requests first: it lets go of the pointer before it hands a drag over.
    std::free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()),
                                        nullptr));
    // A grab confined to a window that is not shown is refused: as already held where another
    // client holds the pointer, as not viewable otherwise, and then nothing is taken.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link)).data;
    static xcb_connection_t* madeOn = nullptr;
    static xcb_window_t unshown = XCB_NONE;
    if (madeOn != link) {
        madeOn = link;
        unshown = xcb_generate_id(link);
        xcb_create_window(link, 0, unshown, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> reply(
        xcb_grab_pointer_reply(link,
                               xcb_grab_pointer(link, 0, screen->root, 0, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, unshown, XCB_NONE,
                                                XCB_CURRENT_TIME),
                               nullptr),
        &std::free);
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_pointer(link, XCB_CURRENT_TIME);
        xcb_flush(link);
        ADD_FAILURE() << "the server gave the pointer to a grab confined to a hidden window";
        return false;
    }
    return reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

void pressKeys(const QStringList& keys) {
    EXPECT_TRUE(xdotool(QStringList{"key"} + keys));
}

namespace {

// Whether process `process` is `ancestor` or runs below it (a program started through a wrapper
// that runs it as a child, a sound server's runner among them).
bool runsBelow(qint64 process, qint64 ancestor) {
    for (int depth = 0; process > 1 && depth < 64; ++depth) {
        if (process == ancestor) return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        if (nameEnd < 0) return false;
        const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
        if (fields.size() < 2) return false;
        process = fields[1].toLongLong();
    }
    return process == ancestor;
}

// The first of the windows (xdotool's list) whose process is `pid` or runs below it.
QString windowOfProcess(const QString& program, const QString& windows, qint64 pid) {
    for (const QString& line : windows.split('\n', Qt::SkipEmptyParts)) {
        const QString window = line.trimmed();
        QProcess owner;
        owner.start(program, {"getwindowpid", window});
        if (!owner.waitForFinished(kEventWaitMs) || owner.exitCode() != 0) continue;
        if (runsBelow(owner.readAllStandardOutput().trimmed().toLongLong(), pid)) return window;
    }
    return {};
}

} // namespace

QString waitProgramWindow(qint64 pid, const QString& title, int timeoutMs) {
    const QString program = QStandardPaths::findExecutable("xdotool");
    EXPECT_FALSE(program.isEmpty()) << "xdotool is missing: run scripts/setup";
    if (program.isEmpty()) return {};
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The search waits until a window of the title shows; of those, the one of the process
        // (or of a process it started) is taken: a window of the same title that an earlier
        // program left on the screen as it ended is not. xdotool ends with an error when a
        // window it reads is destroyed meanwhile (a program makes and drops windows as it
        // starts): the search is then made again, while the process runs.
        QProcess search;
        search.start(program, {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
        if (!search.waitForFinished(int(qMax<qint64>(1, deadline.remainingTime())))) {
            search.kill();
            search.waitForFinished(5000);
            return {};
        }
        if (search.exitStatus() == QProcess::NormalExit && search.exitCode() == 0) {
            const QString window =
                windowOfProcess(program, QString::fromLatin1(search.readAllStandardOutput()), pid);
            if (!window.isEmpty()) return window;
        }
        if (::kill(pid_t(pid), 0) != 0) return {};
        QThread::msleep(50);
    }
    return {};
}

namespace {

// The deepest window the server shows at a point of the screen: the one a click there reaches.
xcb_window_t windowAt(QPoint at) {
    xcb_connection_t* link = desktopLink();
    if (!link) return XCB_NONE;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(link)).data->root;
    xcb_window_t found = XCB_NONE;
    // Windows nest a few levels deep (a frame, a panel's socket, the icon): the bound only ends
    // a tree that a broken server would give without end.
    xcb_window_t within = root;
    for (int depth = 0; depth < 64 && within != XCB_NONE; ++depth) {
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
            xcb_translate_coordinates_reply(
                link,
                xcb_translate_coordinates(link, root, within, int16_t(at.x()), int16_t(at.y())),
                nullptr),
            &std::free);
        if (!reply) break;
        found = within;
        within = reply->child;
    }
    return found;
}

// Where a click reaches the icon as the notification area draws it, as the display server has
// it: the toolkit's idea of the icon's place can lag behind the notification area's embedding,
// and the icon may still move while the area lays its icons out. A click that missed it would
// reach the desktop or a panel instead (fluxbox then opens a menu over the windows, which takes
// the next clicks too), so none is made until the icon is drawn under the point.
std::optional<QPoint> trayIconPoint(QSystemTrayIcon& icon) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qstrcmp(window->metaObject()->className(), "QSystemTrayIconSys") != 0) continue;
        const QRect drawn = placedGeometry(*window);
        if (drawn.isEmpty() || windowAt(drawn.center()) != windowId(*window)) return std::nullopt;
        return drawn.center();
    }
    return icon.geometry().center();
}

} // namespace

bool returnThroughNotificationArea() {
    QSystemTrayIcon* icon = TrayIcon::currentTrayIcon();
    if (icon == nullptr || !waitTrayIconShown()) return false;
    return waitUntil(
        [&] {
            if (TrayIcon::currentTrayIcon() != icon) return TrayIcon::currentTrayIcon() == nullptr;
            const std::optional<QPoint> point = trayIconPoint(*icon);
            if (!point) return false;
            clickScreen(*point, 3);
            return waitUntil([] { return TrayIcon::currentTrayIcon() == nullptr; }, 1000);
        },
        kDisplayWaitMs);
}

bool activateThroughDesktop(QWidget& window) {
    return xdotool({"windowactivate", QString::number(window.winId())});
}

bool minimiseThroughDesktop(QWidget& window) {
    return xdotool({"windowminimize", QString::number(window.winId())});
}

bool maximiseThroughDesktop(QWidget& window) {
    return changeMaximised(window, 1);
}

bool unmaximiseThroughDesktop(QWidget& window) {
    return changeMaximised(window, 0);
}

bool moveThroughDesktop(QWidget& window, QPoint outerTopLeft) {
    // North-west gravity: the point is the frame's corner. Left and top given; from a pager (2).
    constexpr uint32_t kNorthWest = 1;
    constexpr uint32_t kLeftAndTop = (1u << 8) | (1u << 9);
    constexpr uint32_t kFromPager = 2u << 12;
    return sendToManager(window, "_NET_MOVERESIZE_WINDOW",
                         {kNorthWest | kLeftAndTop | kFromPager, uint32_t(outerTopLeft.x()),
                          uint32_t(outerTopLeft.y()), 0, 0});
}

bool reportPlaceThroughDesktop(QWidget& window, QPoint place) {
    xcb_connection_t* link = desktopLink();
    const xcb_window_t id = windowId(window);
    if (!link || id == XCB_NONE) return false;
    xcb_configure_notify_event_t report{};
    report.response_type = XCB_CONFIGURE_NOTIFY;
    report.event = report.window = id;
    report.x = int16_t(place.x());
    report.y = int16_t(place.y());
    report.width = uint16_t(window.width());
    report.height = uint16_t(window.height());
    xcb_send_event(link, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&report));
    return xcb_flush(link) > 0 && !xcb_connection_has_error(link);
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

MaximisedFlags serverMaximised(QWidget& window) {
    xcb_connection_t* link = desktopLink();
    if (!link) return {};
    const xcb_atom_t vertical = xcbAtom(link, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = xcbAtom(link, "_NET_WM_STATE_MAXIMIZED_HORZ");
    MaximisedFlags flags;
    for (const uint32_t state : property32(window, "_NET_WM_STATE", XCB_ATOM_ATOM)) {
        flags.vertical = flags.vertical || state == vertical;
        flags.horizontal = flags.horizontal || state == horizontal;
    }
    return flags;
}

bool serverHasState(QWidget& window, const QByteArray& state) {
    xcb_connection_t* link = desktopLink();
    if (!link) return false;
    const std::vector<uint32_t> states = property32(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), xcbAtom(link, state)) != states.end();
}

std::optional<QMargins> serverFrameExtents(QWidget& window) {
    // A window that stands on the root window has no frame, whatever extents a window manager
    // left on it when it took the frame away.
    if (xcb_connection_t* link = desktopLink(); link != nullptr && windowId(window) != XCB_NONE) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(link, xcb_query_tree(link, windowId(window)), nullptr),
            &std::free);
        if (tree && tree->parent == tree->root) return QMargins();
    }
    const std::vector<uint32_t> extents =
        property32(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (extents.size() < 4) return std::nullopt;
    // Left, right, top, bottom.
    return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

uint32_t parentWindow(QWidget& window) {
    xcb_connection_t* link = desktopLink();
    if (link == nullptr || windowId(window) == XCB_NONE) return 0;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(link, xcb_query_tree(link, windowId(window)), nullptr), &std::free);
    return tree ? tree->parent : 0;
}

namespace {

// The window's ancestor whose parent is the root window: the frame the window manager moves.
xcb_window_t outermostFrame(xcb_connection_t* link, xcb_window_t window) {
    // Frames nest a few levels deep: the bound only ends a tree that a broken server would give.
    for (int depth = 0; depth < 16; ++depth) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(link, xcb_query_tree(link, window), nullptr), &std::free);
        if (!tree || tree->parent == tree->root || tree->parent == XCB_NONE) break;
        window = tree->parent;
    }
    return window;
}

} // namespace

std::vector<QRect> framePlacesSince(QWidget& window) {
    static std::vector<xcb_window_t> watched;
    xcb_connection_t* link = desktopLink();
    const xcb_window_t id = windowId(window);
    if (link == nullptr || id == XCB_NONE) return {};
    // A page that changes the border can give the window a new frame: each is watched.
    const xcb_window_t frame = outermostFrame(link, id);
    if (std::find(watched.begin(), watched.end(), frame) == watched.end()) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(link, frame, XCB_CW_EVENT_MASK, &mask);
        // Read once the server has taken the selection: what came before it is not told.
        std::free(xcb_get_input_focus_reply(link, xcb_get_input_focus(link), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(link))
            std::free(event);
        watched.push_back(frame);
        return {};
    }
    std::free(xcb_get_input_focus_reply(link, xcb_get_input_focus(link), nullptr));
    std::vector<QRect> places;
    while (xcb_generic_event_t* event = xcb_poll_for_event(link)) {
        if ((event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY) {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            const int border = configure->border_width;
            if (configure->window == frame)
                places.emplace_back(configure->x, configure->y, configure->width + 2 * border,
                                    configure->height + 2 * border);
        }
        std::free(event);
    }
    return places;
}

QRect placedOuterGeometry(QWidget& window) {
    return placedGeometry(window).marginsAdded(serverFrameExtents(window).value_or(QMargins()));
}

namespace {

int windowsInside(xcb_connection_t* link, xcb_window_t window, const std::vector<uint32_t>& left) {
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(link, xcb_query_tree(link, window), nullptr), &std::free);
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int found = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (std::find(left.begin(), left.end(), children[i]) == left.end())
            found += 1 + windowsInside(link, children[i], left);
    }
    return found;
}

} // namespace

int serverWindowsInside(QWidget& window) {
    xcb_connection_t* link = desktopLink();
    const xcb_window_t id = windowId(window);
    if (link == nullptr || id == XCB_NONE) return 0;
    // The toolkit keeps the window's time of the latest user input on a window of its own
    // inside it, where the window manager reads it (_NET_WM_USER_TIME_WINDOW).
    return windowsInside(link, id, property32(window, "_NET_WM_USER_TIME_WINDOW", XCB_ATOM_WINDOW));
}

} // namespace korvane::test
