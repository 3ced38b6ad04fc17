#pragma once

#include <QString>

namespace korvane::test {

// The window manager's close of a program's window, as the program receives it when the user
// closes the window through the desktop (a taskbar's or a pager's close, the frame's button): the
// window manager's request to delete the window (WM_DELETE_WINDOW). `window` is the window as
// xdotool writes it. False when the request could not be sent.
bool closeThroughDesktop(const QString& window);

// Waits until the window manager has handled every event the display server sent it before the
// call: it is asked to take from the window a state that no window has, which it answers by
// writing the window's states anew, and it handles the events it is sent in their order. False
// when it did not answer within `timeoutMs` or the request could not be sent.
bool waitWindowManagerCaughtUp(const QString& window, int timeoutMs);

} // namespace korvane::test
