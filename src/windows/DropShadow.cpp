/*
 * Draws a drop shadow as two translucent panes, one along the right edge of a window and one along
 * the bottom. Shadow() attaches to one window and listens for its move, size and show messages;
 * onMessage() passes them to place(), which positions the panes, has repaint() redraw those whose
 * shape changed and shows them through showPanes(). Colour, depth and opacity can be set before
 * attaching: without a window the setters only store the value. The pictures are computed pixel by
 * pixel as premultiplied alpha, with a constant opacity applied on top when a pane is painted.
 */
#include "windows/DropShadow.h"

#include "core/Conversions.h"
#include "toolkit/ColourKit.h"
#include "toolkit/DesktopCompositor.h"
#include "toolkit/WindowMessageFilterMessage.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace korvane {

namespace {

using Msg = WindowMessageFilterMessage;

// One pane of the shadow: its picture composed over what lies behind it at a constant opacity.
class ShadowPane : public QWidget {
  public:
    explicit ShadowPane(QWidget* owner)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                             Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void setPicture(const QImage& picture, uint8_t opacity) {
        m_picture = picture;
        m_opacity = opacity;
        update();
    }
    const QImage& picture() const { return m_picture; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Source mode overwrites the old pixels with transparency; with SourceOver a transparent
        // fill would change nothing and repeated paints could pile up.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(m_opacity / 255.0);
        painter.drawImage(0, 0, m_picture);
    }

  private:
    QImage m_picture;
    uint8_t m_opacity = 255;
};

// The colour at an alpha, premultiplied: each channel times alpha / 255, rounded.
QRgb shadowPixel(int32_t colour, int alpha) {
    // A premultiplied channel may not exceed its alpha, which holds since c is at most 255. Alpha
    // 128 with channel 100 gives 50.2, stored as 50.
    const double f = alpha / 255.0;
    const auto channel = [f](int c) { return uint32_t(conv::roundHalfEven(f * c)); };
    return (uint32_t(alpha) << 24) | (channel(ColourKit::red(colour)) << 16) |
           (channel(ColourKit::green(colour)) << 8) | channel(ColourKit::blue(colour));
}

bool screenSupportsShadow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->depth() > 15;
}

} // namespace

DropShadow::DropShadow() : m_filter(QStringLiteral("DropShadow")) {
    // Failures of the filter are the shadow's own business: logged, never shown.
    m_filter.setErrorSink([](const QString& routine, const QString& text) {
        qWarning().noquote() << QStringLiteral("DropShadow.") + routine + QStringLiteral(": ") +
                                    text;
    });
    // Tested once, here; a later change of screen does not alter the answer that Shadow() uses.
    m_supported = screenSupportsShadow();
}

DropShadow::~DropShadow() {
    // The filter's callback captures this, so it is detached before the panes and then the object
    // go.
    m_filter.unsubclassAll();
    delete m_right.data();
    delete m_bottom.data();
}

void DropShadow::setColor(int32_t colour) {
    // Negative values are translated to a plain colour first, so that the comparison and the
    // channel extraction both work on plain values.
    const int32_t plain = colour < 0 ? ColourKit::translate(colour) : colour;
    if (plain == m_colour) return;
    m_colour = plain;
    repaint(true, true);
}

void DropShadow::setDepth(int32_t depth) {
    if (depth == m_depth) return;
    m_depth = depth;
    // An invalid size differs from the window's in both dimensions, so place() redraws both panes
    // although the window itself has not changed size.
    m_lastSize = QSize();
    place();
}

void DropShadow::setTransparency(int32_t transparency) {
    // Only the low byte counts, so 256 becomes 0. The value is used as opacity: 0 makes the shadow
    // invisible and 255 gives it full strength.
    const auto value = uint8_t(transparency & 0xFF);
    if (value == m_transparency) return;
    m_transparency = value;
    repaint(true, true);
}

// Uses left + width because QRect::right() is one pixel less. For a window at (100, 100) sized 300
// by 200 and depth 6, this pane is (400, 106) sized 6 by 200 and the bottom one (106, 300) sized
// 294 by 6: they meet at x = 400 without overlapping, and the corner belongs to this pane.
QRect DropShadow::rightGeometry(const QRect& window, int depth) {
    return {window.left() + window.width(), window.top() + depth, depth, window.height()};
}

QRect DropShadow::bottomGeometry(const QRect& window, int depth) {
    return {window.left() + depth, window.top() + window.height(), window.width() - depth, depth};
}

QImage DropShadow::rightImage(int width, int height, int32_t colour) {
    if (width < 1 || height < 1) return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const int w = width, h = height;
    for (int y = 0; y < h; ++y) {
        // Rows count from the bottom: the shadow fades in over w rows at both ends.
        const int r = h - 1 - y;
        // s is the strength of the row, 0 to 255. With w = 6 and h = 200, r = 0 gives 0, r = 3
        // gives 127, the middle rows 255 and r = 199 gives 42. Along a row the alpha then falls
        // away from the window, from 255 at c = 0 to 42 at c = 5 in the middle rows.
        const int s = r < w ? r * 255 / w : (r < h - w ? 255 : (h - r) * 255 / w);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int c = 0; c < w; ++c)
            line[c] = shadowPixel(colour, (w - c) * s / w);
    }
    return image;
}

QImage DropShadow::bottomImage(int width, int height, int32_t colour) {
    if (width < 1 || height < 1) return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const int w = width, h = height;
    for (int y = 0; y < h; ++y) {
        const int r = h - 1 - y;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int c = 0; c < w; ++c) {
            // Only the left end fades in. The right end keeps full strength because the right pane
            // continues it: with both panes as deep as the shadow, the alpha on either side of the
            // seam is 255 * r / depth.
            const int s = c < h ? c * 255 / h : 255;
            line[c] = shadowPixel(colour, s * r / h);
        }
    }
    return image;
}

bool DropShadow::Shadow(QWidget* window) {
    if (m_attachedOnce) {
        qWarning() << "DropShadow.Shadow: Only a single window per shadow is allowed";
        return false;
    }
    if (window == nullptr || !m_supported) return false;
    // Set before subclassing, so a failed attempt also uses up the object; a null window or an
    // unsupported screen does not.
    m_attachedOnce = true;
    m_window = window;
    if (!m_filter.subclass(window, [this](WindowMessageFilterCall& call) { onMessage(call); }))
        return false;
    for (const int32_t message : {Msg::Move, Msg::Size, Msg::ShowWindow})
        m_filter.addMessage(window, message, WindowMessageFilter::Before);
    m_right = new ShadowPane(window);
    m_bottom = new ShadowPane(window);
    // Must be known before place(), which may already show the panes through showPanes().
    m_blended = DesktopCompositor::isRunning();
    place();
    if (window->isVisible()) showPanes(true);
    return true;
}

void DropShadow::onMessage(WindowMessageFilterCall& call) {
    if (call.message == Msg::ShowWindow) {
        // A compositing manager may have come or gone since the window was last shown.
        if (call.wParam != 0) m_blended = DesktopCompositor::isRunning();
        // Positions the panes before they appear, so they do not flash at the window's former
        // place.
        if (call.wParam != 0) place();
        showPanes(call.wParam != 0);
        return;
    }
    place();
}

void DropShadow::place() {
    if (!m_window || !m_right || !m_bottom) return;
    const QRect outer = m_window->frameGeometry();
    const bool widthChanged = outer.width() != m_lastSize.width();
    const bool heightChanged = outer.height() != m_lastSize.height();
    // Recorded even when the depth is below 1 and nothing is drawn; setDepth() clears it again, so
    // the panes are still redrawn once the depth becomes positive.
    m_lastSize = outer.size();
    if (m_depth < 1) {
        showPanes(false);
        return;
    }
    m_right->setGeometry(rightGeometry(outer, m_depth));
    m_bottom->setGeometry(bottomGeometry(outer, m_depth));
    // A pane is drawn again only when the dimension that shapes it changed.
    repaint(heightChanged, widthChanged);
    if (m_window->isVisible() && !m_window->isMinimized()) showPanes(true);
}

void DropShadow::repaint(bool right, bool bottom) {
    if (!m_window || !m_right || !m_bottom) return;
    const QRect outer = m_window->frameGeometry();
    if (right) {
        const QRect r = rightGeometry(outer, m_depth);
        // Shadow() fills both pointers with ShadowPane objects, which is what makes this cast
        // valid.
        static_cast<ShadowPane*>(m_right.data())
            ->setPicture(rightImage(r.width(), r.height(), m_colour), m_transparency);
    }
    if (bottom) {
        const QRect b = bottomGeometry(outer, m_depth);
        static_cast<ShadowPane*>(m_bottom.data())
            ->setPicture(bottomImage(b.width(), b.height(), m_colour), m_transparency);
    }
}

void DropShadow::showPanes(bool show) {
    if (!m_right || !m_bottom) return;
    // Without a compositing manager the panes' translucent pixels would show as solid bars of
    // the shadow's colour: then there is no shadow.
    show = show && m_depth > 0 && m_blended;
    m_right->setVisible(show);
    m_bottom->setVisible(show);
}

} // namespace korvane
