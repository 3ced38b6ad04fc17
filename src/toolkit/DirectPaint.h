#pragma once

#include <QRegion>

#include <functional>

class QPainter;
class QWidget;

namespace korvane {

// Shows a change of an opaque widget at once by drawing the changed area straight into its
// window's backing store and sending that area to the screen, without a paint event. A small
// area that changes many times a second (a moving text, an animation's frame) then costs one
// draw and one send, instead of a posted update, a second turn of the event loop, the walk of
// the window's widgets and a painter made for a paint event; an idle page with such areas keeps
// the processor nearly asleep.
//
// Where the window's backing store shares its pixels with the display server, the draw needs no
// paint's begin, and so no wait until the server has read the last send (BackingStoreSharing
// finds that out once per window). It draws only where the result is the same as a paint event's:
// the widget paints every pixel of its area itself (Qt::WA_OpaquePaintEvent), nothing lies over the
// area (no visible sibling above the widget or any of its parents, no visible child), no mask or
// graphics effect shapes it or a parent, and it is painted into its top-level window's own raster
// backing store, which is on the screen. Anywhere else it does nothing and says so, and the caller
// asks for a paint event instead. Inside a gathering of sends (GatheredSends) the area is sent
// to the screen at the gathering's end, together with the other areas drawn in the same window.
namespace DirectPaint {

using Painter = std::function<void(QPainter&)>;

// Draws `region` (widget coordinates) of the widget with `paint`, which draws in widget
// coordinates and covers every pixel of the region; the painter is clipped to the region. False,
// with nothing drawn, where a paint event is needed.
bool show(QWidget& widget, const QRegion& region, const Painter& paint);

} // namespace DirectPaint
} // namespace korvane
