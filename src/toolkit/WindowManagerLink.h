#pragma once

#include "toolkit/WindowStateRules.h"

#include <qwindowdefs.h>

#include <functional>
#include <optional>

namespace korvane {

// The program's link to the X11 window manager for its top-level windows: what the window
// manager shows of a window, read from the server, and the requests the window manager takes
// from clients (EWMH and ICCCM). Every function does nothing, or gives nothing, where there is
// no X11 display.
namespace WindowManagerLink {

// A window manager runs on the program's display (it announces itself on the root window).
bool managerRuns();

// What the server shows of the native window now; nothing without an X11 display.
std::optional<ShownWindow> read(WId window);

// The window manager has let the window go: it holds it in no state (WM_STATE withdrawn or
// gone) and has put it back on the root window out of its frame. True without an X11 display.
bool letGo(WId window);
// Waits, a few seconds at most, until the window manager has let go of the window the program
// unmapped: a window mapped again while the window manager still holds it in its frame loses the
// map, and the place it is given, to the withdrawal still on its way (icewm). A bound keeps a
// window manager that never lets go from holding the program. Returns at once without an X11
// display.
void waitLetGo(WId window);

// The window manager's own requests, sent as any client sends them.
void askMaximised(WId window, bool maximised);
void askIconic(WId window);
void askRestored(WId window);
// Tells the window manager that the program withdrew the window it unmapped while it was shown
// as an icon, which the unmap alone does not withdraw.
void askWithdrawn(WId window);
// The window is mapped on the server (in a frame, or on the root window). A window that the
// window manager has not taken though it is mapped (a map lost to a withdrawal) is withdrawn
// (unmapped, with the client's notice) and, once the window manager has let it go, mapped.
bool mappedOnServer(WId window);
void withdraw(WId window);
void map(WId window);

// Asks for the window's client area there, as the toolkit asks (the toolkit's window gravity
// makes the place the client area's).
void askPlaced(WId window, const QRect& client);

// Asks for the window's client area at that size where the window manager keeps the window: the
// request names no place, so that it undoes no move the window manager has still to carry out.
void askSized(WId window, QSize size);

// Keeps the hints of an ordinary window that the toolkit narrows: they let the window manager
// carry out what the program does to the window (maximise, minimise) also where its frame shows
// no button for it (the toolkit allows only what its buttons show), and the window's type is a
// normal window's, its frame given by its Motif hints alone (the toolkit adds a type that kwin
// never frames).
void keepOrdinaryHints(WId window);

// Keeps a window that belongs to another of the program's windows (a band drawn above the main
// window) off the desktop's task bar and pager, where the main window alone stands for the
// program. Asked of a window the window manager does not hold: it reads the states as it maps
// the window, and drops them when the window is withdrawn.
void keepOffTaskbar(WId window);

// Calls `changed` with the native window's id whenever the server tells that the window manager
// changed what it shows of one of the program's windows: its state, its frame, its geometry, its
// mapping; `unmapped` says that the window was unmapped. Watching starts with the first call.
void watch(std::function<void(WId, bool unmapped)> changed);

} // namespace WindowManagerLink

} // namespace korvane
