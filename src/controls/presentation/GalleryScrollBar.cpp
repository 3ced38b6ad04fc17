/*
 * Turns mouse, wheel and key input into a clamped value and paints the bar from that value. Mouse
 * events become bar coordinates for press, move and release, which keep one mode that selects
 * between dragging, arrow stepping and hover drawing. Input changes the value through setValue, so
 * the owner's handler hears of it. The repeat timer runs only briefly unless an arrow is held,
 * because its own tick switches it off.
 */
#include "controls/presentation/GalleryScrollBar.h"

#include "core/Conversions.h"
#include "toolkit/PropertyBag.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

int roundInt(double value) {
    return int(conv::roundHalfEven(value));
}

// A button face: a grey border round a horizontal gradient, and an arrow unless it is the
// thumb.
void drawFace(QPainter& painter, QRect box, QColor left, QColor right, QColor border, QColor arrow,
              int pointing) {
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    painter.fillRect(box, gradient);
    painter.setPen(border);
    // An outline drawn with a one-pixel pen extends a pixel past the rectangle's width and height,
    // so the box is shrunk to keep the border inside.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (pointing == 0) return;
    const QPointF centre = QRectF(box).center();
    const double half = 4;
    const QPointF tip(centre.x(), centre.y() - pointing * half / 2);
    const QPointF points[] = {tip,
                              {centre.x() - half, tip.y() + pointing * half},
                              {centre.x() + half, tip.y() + pointing * half}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrow);
    painter.drawPolygon(points, 3);
}

} // namespace

GalleryScrollBar::GalleryScrollBar(QWidget* parent) : Control(parent) {
    setFocusPolicy(Qt::WheelFocus);
    // Without tracking, moves arrive only while a button is held and the arrows could not light on
    // hover.
    setMouseTracking(true);
    m_repeat.setEnabled(false);
    m_repeat.setInterval(kRepeatMs);
    m_repeat.setHandler([this] { onRepeatTick(); });
    resize(kWidth, height());
}

void GalleryScrollBar::setMax(double max) {
    if (max < 1) max = 1;
    // The value is lowered while the old maximum is still in force, so a change handler called
    // from here reads the old Max.
    if (m_value > max) setValue(max);
    m_max = max;
    update();
}

void GalleryScrollBar::setValue(double value) {
    m_value = std::clamp(value, 0.0, m_max);
    if (onChange) onChange();
    update();
}

// The thumb takes 1/max of the track: a 348-pixel bar has a track of 300, so a max of 5 gives 60,
// while a max of 100 gives 3, raised to 30.
int GalleryScrollBar::thumbLength(int height, double max) {
    const int track = height - 2 * kArrow;
    return std::max(kShortestThumb, roundInt(track / std::max(max, 1.0)));
}

int GalleryScrollBar::thumbTop(int height, double value, double max) {
    const double range = std::max(max, 1.0);
    const int length = thumbLength(height, max);
    const int track = height - 2 * kArrow;
    int top = std::max(kArrow, roundInt(value / range * (track - length) + kArrow));
    // With height 348, value 50 and max 100 the top is 0.5 * 270 + 24 = 159. On a bar under 78
    // pixels this last bound wins and the thumb rises over the up arrow.
    return std::min(top, height - kArrow - length);
}

void GalleryScrollBar::press(int x, int y, bool left) {
    const int top = thumbTop(height(), m_value, m_max);
    const int length = thumbLength(height(), m_max);
    if (left && x >= 0 && x <= kWidth && y >= top && y <= top + length) {
        m_mode = Mode::Dragging;
        // Remembers where on the thumb it was gripped, so the thumb does not jump to put its top
        // under the pointer.
        m_dragOffset = y - top;
    }
    move(x, y, left, true);
}

void GalleryScrollBar::move(int x, int y, bool left, bool overBar) {
    const int downTop = height() - kArrow;
    // A drag ignores x and overBar, so it goes on when the pointer strays off the bar; only
    // release ends it.
    if (m_mode == Mode::Dragging) {
        const double freeTrack = (height() - 2 * kArrow) - thumbLength(height(), m_max);
        // The free track is 0 when the thumb fills the track, as with a max of 1, and there is
        // then no position to divide by.
        if (freeTrack != 0) {
            // With height 348, max 100 and a grip of 10, y = 169 gives (169 - 34) / 270 * 100 =
            // 50.
            const double v = (y - (m_dragOffset + kArrow)) / freeTrack * m_max;
            setValue(std::clamp(std::round(v * 1e5) / 1e5, 0.0, m_max));
        }
    } else {
        if (x >= 0 && x <= kWidth) {
            if (y >= 0 && y <= kArrow)
                m_mode = left ? Mode::UpPressed : Mode::UpHover;
            else if (y >= downTop && y <= downTop + kArrow)
                m_mode = left ? Mode::DownPressed : Mode::DownHover;
            else
                m_mode = Mode::Idle;
        }
        if (!overBar) m_mode = Mode::Idle;
    }
    // A press on an arrow steps at once; holding it repeats through the timer.
    if (!m_repeat.Enabled()) {
        if (m_mode == Mode::UpPressed) setValue(m_value - kStep);
        if (m_mode == Mode::DownPressed) setValue(m_value + kStep);
        // The timer also serves as a guard: while it runs, further moves over a held arrow do not
        // step again. It is started even when no arrow is held, and the next tick then stops it.
        m_repeat.setEnabled(true);
    }
    update();
}

void GalleryScrollBar::release(int x, int y, bool overBar) {
    // Idle must be set before the call to move, which would otherwise treat the release as one
    // more drag step; with no button held, move then picks hover or idle.
    m_mode = Mode::Idle;
    move(x, y, false, overBar);
}

void GalleryScrollBar::onRepeatTick() {
    if (m_mode != Mode::UpPressed && m_mode != Mode::DownPressed) {
        m_repeatDelay = 0;
        m_repeat.setEnabled(false);
        return;
    }
    if (m_repeatDelay < kRepeatAfter) m_repeatDelay += 50;
    // The 20th tick brings the counter from 950 to 1000 and already steps; from then on each tick
    // steps by 50 until the arrow is let go.
    if (m_repeatDelay >= kRepeatAfter)
        setValue(m_value + (m_mode == Mode::UpPressed ? -kStep : kStep));
}

void GalleryScrollBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int h = height();
    QLinearGradient track(0, 0, kWidth, 0);
    track.setColorAt(0, QColor(0xB6, 0xB6, 0xB6));
    track.setColorAt(1, QColor(0xED, 0xED, 0xED));
    painter.fillRect(QRect(0, 0, kWidth, h), track);
    const auto arrow = [&](QRect box, bool hover, bool pressed, int pointing) {
        if (pressed)
            drawFace(painter, box, QColor(0xE0, 0xE0, 0xE0), QColor(0xC0, 0xC0, 0xC0),
                     QColor(0x60, 0x60, 0x60), QColor(0x0F, 0x56, 0x87), pointing);
        else if (hover)
            drawFace(painter, box, Qt::white, Qt::white, QColor(0x90, 0x90, 0x90),
                     QColor(0x6C, 0xA1, 0xC6), pointing);
        else
            drawFace(painter, box, QColor(0xFC, 0xFC, 0xFC), QColor(0xD5, 0xD5, 0xD5),
                     QColor(0x90, 0x90, 0x90), QColor(0x5F, 0x8E, 0xAF), pointing);
    };
    arrow(QRect(0, 0, kWidth, kArrow), m_mode == Mode::UpHover, m_mode == Mode::UpPressed, -1);
    arrow(QRect(0, h - kArrow, kWidth, kArrow), m_mode == Mode::DownHover,
          m_mode == Mode::DownPressed, 1);
    // Drawn last, so the thumb stays on top where a short bar makes it overlap an arrow.
    arrow(QRect(0, thumbTop(h, m_value, m_max), kWidth, thumbLength(h, m_max)), false, false, 0);
}

void GalleryScrollBar::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    press(at.x(), at.y(), event->buttons() == Qt::LeftButton);
}

void GalleryScrollBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    move(at.x(), at.y(), event->buttons() == Qt::LeftButton, rect().contains(at));
    // Hovering takes the focus, so the arrow keys work without a click first.
    if (rect().contains(at)) setFocus();
}

void GalleryScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    release(at.x(), at.y(), rect().contains(at));
}

void GalleryScrollBar::leaveEvent(QEvent*) {
    // A drag outlives the pointer leaving the bar, so its mode must not be cleared here.
    if (m_mode == Mode::Dragging) return;
    m_mode = Mode::Idle;
    update();
}

void GalleryScrollBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left)
        setValue(m_value - kStep);
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)
        setValue(m_value + kStep);
    else
        Control::keyPressEvent(event);
}

void GalleryScrollBar::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Each event moves one step however large its delta; a purely horizontal scroll has a delta of
    // 0 and is ignored.
    if (delta != 0) setValue(m_value + (delta > 0 ? -kStep : kStep));
}

void GalleryScrollBar::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    // The nested resize raises this event again, and the recursion ends once the width matches.
    if (width() != kWidth) resize(kWidth, height());
}

void GalleryScrollBar::readProperties(const PropertyBag& bag) {
    // Stored values are taken as they are; drawing copes with a Max below 1.
    m_max = bag.ReadProperty("Max", 0.0).toDouble();
    // Assigned directly rather than through setValue, so loading does not raise a change.
    m_value = bag.ReadProperty("Value", 0.0).toDouble();
    setEnabled(bag.ReadProperty("Enabled", true).toBool());
    update();
}

void GalleryScrollBar::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("Max", m_max, 0.0);
    bag.WriteProperty("Value", m_value, 0.0);
    bag.WriteProperty("Enabled", isEnabled(), true);
}

const PropertyTable& GalleryScrollBar::propertyTable() const {
    static const PropertyTable table = [] {
        using C = GalleryScrollBar;
        PropertyTable t(&Control::commonTable());
        const auto getMax = [](const C& c) { return float(c.Max()); };
        const auto getValue = [](const C& c) { return float(c.Value()); };
        // The table deals in float while the fields are double; writes go through the setters, so
        // limits and change notices apply here too.
        t.add<C>("Max", getMax, [](C& c, float v) {
             c.setMax(v);
         }).add<C>("Value", getValue, [](C& c, float v) { c.setValue(v); });
        return t;
    }();
    return table;
}

} // namespace korvane
