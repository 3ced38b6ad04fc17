#pragma once

#include <QString>

namespace korvane::test {

// The window manager's close of a program's window, as the program receives it when the user
// closes the window through the desktop (a taskbar's or a pager's close, the frame's button): the
// window manager's request to delete the window (WM_DELETE_WINDOW). `window` is the window as
// xdotool writes it. False when the request could not be sent.
bool closeThroughDesktop(const QString& window);

} // namespace korvane::test
