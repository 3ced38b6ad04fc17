#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace korvane::test {

// What a user does through the desktop rather than through the program, sent as another client
// of the display (xdotool, or a connection of the desktop's own): the program hears of it only
// from the window system. And what the window system holds about the window, read from the server
// through that other connection: the truth the program's own view has to follow.

// A click of the window system's pointer at a point of the screen (1 left, 3 right).
void clickScreen(QPoint at, int button);

// The user's hand on the window system's pointer: moves it to a point of the screen (true once
// the server has it there), and presses or lets go of a button (1 left) where it stands.
bool movePointer(QPoint to);
bool pressPointerButton(int button);
bool releasePointerButton(int button);

// Whether a client other than the program holds the pointer now, as a window manager does while
// it carries out a move the program asked of it: asked of the server after everything the
// program has sent, without taking the pointer.
bool pointerHeldByAnotherClient();

// Keys of the keyboard (xdotool's names: "a", "Return"), each pressed and let go in turn: they
// reach the window that has the server's input focus.
void pressKeys(const QStringList& keys);

// Waits until a window named `title` of the process `pid` shows on the screen, and gives its id
// as xdotool writes it; empty when none showed within `timeoutMs` or the process ended.
QString waitProgramWindow(qint64 pid, const QString& title, int timeoutMs);

// The user's right click on the program's notification-area icon, which brings the window back:
// once the icon is docked and shown, the click is made again until the icon is gone (the
// notification area may still lay its icons out when the icon shows, and a click that meets the
// icon while it moves is lost). False when there is no icon or it stays.
bool returnThroughNotificationArea();

// The desktop restores (de-iconifies) and activates the window, as a click on its taskbar entry
// does. False when xdotool is missing or failed.
bool activateThroughDesktop(QWidget& window);

// The desktop minimises the window, as its frame's own button does.
bool minimiseThroughDesktop(QWidget& window);

// The desktop maximises the window, or returns a maximised window to the normal state, as a
// taskbar's maximise or restore or a double click on the frame's title bar does: the window
// manager's "add" or "remove maximized" request, sent as another client would send it. False when
// the request could not be sent.
bool maximiseThroughDesktop(QWidget& window);
bool unmaximiseThroughDesktop(QWidget& window);

// The desktop moves the window, as a pager does: the window manager's request to put the
// window's outer top-left corner (its frame's) at a point of the screen.
bool moveThroughDesktop(QWidget& window, QPoint outerTopLeft);
// The window manager's report to a window of where it stands, sent to the window as a window
// manager sends it after it moved the window (a report the program may read after later ones).
bool reportPlaceThroughDesktop(QWidget& window, QPoint place);

// The outer rectangles the window manager gave the window's outermost frame (the window's
// ancestor on the root window, or the window itself where it has none) since the last call, in
// the order the server told them, read through the desktop's connection: a place the window
// stood at for a moment is seen though it has moved on since. A call on a window not watched
// yet starts watching it and gives nothing.
std::vector<QRect> framePlacesSince(QWidget& window);

// The window manager's state of the window (WM_STATE): 0 withdrawn, 1 normal, 3 iconic; -1 when
// the window has none or there is no display.
int managedState(QWidget& window);

// The maximised flags of the window's _NET_WM_STATE as the server has them now.
struct MaximisedFlags {
    bool vertical = false;
    bool horizontal = false;
    bool both() const { return vertical && horizontal; }
    bool none() const { return !vertical && !horizontal; }
};
MaximisedFlags serverMaximised(QWidget& window);
// Whether the window's _NET_WM_STATE holds the state named (as "_NET_WM_STATE_SKIP_TASKBAR") as
// the server has it now.
bool serverHasState(QWidget& window, const QByteArray& state);

// The frame the window manager draws around the window as it has told the server
// (_NET_FRAME_EXTENTS), none for a window that stands on the root window; nothing when it has
// told none or there is no display.
std::optional<QMargins> serverFrameExtents(QWidget& window);

// The window the server has the window's native window in now: the root window, or the frame
// a window manager put it in; 0 without a display.
uint32_t parentWindow(QWidget& window);

// The window's outer rectangle on the screen as the server has it: its client area
// (placedGeometry) with the frame extents the window manager has set around it.
QRect placedOuterGeometry(QWidget& window);

// How many windows the server has inside the window's native window, at every depth, other than
// the toolkit's window for the time of the latest user input; 0 without a display.
int serverWindowsInside(QWidget& window);

} // namespace korvane::test
