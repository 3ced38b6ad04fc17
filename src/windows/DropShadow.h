#pragma once

#include "toolkit/WindowMessageFilter.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace korvane {

// A soft drop shadow along the right and bottom edges of one top-level window: two translucent
// frameless windows owned by it, which let the mouse through and never take the focus. They
// follow the window's moves, resizes, shows and hides through a message filter on the window, so
// the window needs no code of its own. Where the desktop does not blend translucent windows (X11
// without a compositing manager) the panes stay hidden. The right pane stands at the window's right
// edge from `depth` below its top down to `depth` below its bottom (it covers the corner); the
// bottom pane along the bottom edge from `depth` right of its left edge. A depth of 0 (or less)
// shows nothing.
class DropShadow {
  public:
    DropShadow();
    ~DropShadow();
    DropShadow(const DropShadow&) = delete;
    DropShadow& operator=(const DropShadow&) = delete;

    // A negative colour names a system colour and is stored as the colour it stands for.
    int32_t Color() const { return m_colour; }
    void setColor(int32_t colour);
    int32_t Depth() const { return m_depth; }
    void setDepth(int32_t depth);
    // The constant opacity of the whole shadow; only the low 8 bits of the value count.
    uint8_t Transparency() const { return m_transparency; }
    void setTransparency(int32_t transparency);

    // Attaches the shadow to a top-level window; false for a second window (the first keeps its
    // shadow), for no window, and where the screen cannot show translucency (below 16 bits per
    // pixel). A window that is already shown gets its shadow at once.
    bool Shadow(QWidget* window);
    bool supported() const { return m_supported; }
    // Whether the desktop blends the shadow with what lies behind it, as last seen when the
    // window was shown; the panes show only then.
    bool blended() const { return m_blended; }

    // The two panes, for placing and looking at them; null until attached.
    QWidget* rightPane() const { return m_right; }
    QWidget* bottomPane() const { return m_bottom; }
    // Where the panes stand for a window's outer rectangle.
    static QRect rightGeometry(const QRect& window, int depth);
    static QRect bottomGeometry(const QRect& window, int depth);
    // The premultiplied pixels of a pane of that size before the constant opacity: alpha fades
    // from 255 next to the window to 0 away from it, and in over `depth` pixels at each end.
    static QImage rightImage(int width, int height, int32_t colour);
    static QImage bottomImage(int width, int height, int32_t colour);

  private:
    void onMessage(WindowMessageFilterCall& call);
    void place();
    void repaint(bool right, bool bottom);
    void showPanes(bool show);

    WindowMessageFilter m_filter;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_right;
    QPointer<QWidget> m_bottom;
    int32_t m_colour = 0;
    int32_t m_depth = 7;
    uint8_t m_transparency = 140;
    bool m_supported = false;
    bool m_attachedOnce = false;
    bool m_blended = false;
    QSize m_lastSize;
};

} // namespace korvane
