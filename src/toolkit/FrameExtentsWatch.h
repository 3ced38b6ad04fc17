#pragma once

#include <QEvent>

namespace korvane {

// Tells a window's watchers when the window manager has set the frame it draws around the window
// (its frame extents): Qt sends no event of its own for it, and the frame may come after every
// move, resize and exposure that announced the change (a border added to a shown window). The
// native window of the window receives an event of `type()`, posted once Qt has taken the new
// frame too; a watcher filters the native window's events for it.
namespace FrameExtentsWatch {

// The event type; the first call starts watching the program's X11 display.
QEvent::Type type();

} // namespace FrameExtentsWatch

} // namespace korvane
