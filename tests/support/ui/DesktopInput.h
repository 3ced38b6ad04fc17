#pragma once

#include <QPoint>
#include <QStringList>

class QWidget;

namespace korvane::test {

// What a user does through the desktop rather than through the program, sent by xdotool as
// another client of the display: the program hears of it only from the window system.

// A click of the window system's pointer at a point of the screen (1 left, 3 right).
void clickScreen(QPoint at, int button);

// The desktop restores (de-iconifies) and activates the window, as a click on its taskbar entry
// does. False when xdotool is missing or failed.
bool activateThroughDesktop(QWidget& window);

// The desktop minimises the window, as its frame's own button does.
bool minimiseThroughDesktop(QWidget& window);

// The desktop returns a maximised window to the normal state, as a taskbar's restore or a double
// click on the frame's title bar does: the window manager's "remove maximized" request, sent as
// another client would send it.
bool unmaximiseThroughDesktop(QWidget& window);

// The window manager's state of the window (WM_STATE): 0 withdrawn, 1 normal, 3 iconic; -1 when
// the window has none or there is no display.
int managedState(QWidget& window);

} // namespace korvane::test
