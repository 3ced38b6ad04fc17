#pragma once

#include "support/MediaFixtures.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>

class QWidget;

namespace korvane::test {

// Waits of the tests that run on a real display (xcb platform): each runs the event loop until
// the window system reports the event asked for, or the deadline passes. A loaded machine
// answers late, never not at all, so the deadlines are generous; they are no measure of speed.
constexpr int kDisplayWaitMs = kEventWaitMs;

// The window of the widget (a top-level one) is shown and the server says it can be seen.
bool waitExposed(QWidget& window, int timeoutMs = kDisplayWaitMs);

// The window carries the property of that name on the server (any value).
bool waitProperty(QWidget& window, const QByteArray& name, int timeoutMs = kDisplayWaitMs);

// The window manager has taken the window: it marked the window normal (WM_STATE, set when a
// manager maps a window it manages) and told the size of its frame (_NET_FRAME_EXTENTS, which a
// manager sets before it places the window), and the window is exposed.
bool waitManaged(QWidget& window, int timeoutMs = kDisplayWaitMs);

// The notification-area icon shown last is docked and exposed in the notification area, where a
// click reaches it.
bool waitTrayIconShown(int timeoutMs = kDisplayWaitMs);

// The window's client area on the screen as the server has it now, which is where input lands;
// Qt's own idea of a window's place changes at once on a move, the server's only when the move
// is done. An empty rectangle off a real display.
QRect placedGeometry(QWidget& window);

// The server has the window's client area at that point of the screen.
bool waitPlacedAt(QWidget& window, QPoint topLeft, int timeoutMs = kDisplayWaitMs);

} // namespace korvane::test
