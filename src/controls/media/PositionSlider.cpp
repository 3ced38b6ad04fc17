/*
 * Keeps a slider's value and the place of its thumb on the rail in step, and paints both.
 * thumbToValue turns a value into a place; valueFromThumb does the reverse and snaps the thumb to
 * a whole value. layout fixes the control's size, the thumb and the rail, then calls drawSlider,
 * which paints into m_surface; paintEvent only copies that image, so a change of look must go
 * through drawSlider. A drag runs from press through move to release, and each move in it sends
 * its value to setValue, which raises the events. m_valueRange caches Max minus Min and must
 * follow both.
 */
#include "controls/media/PositionSlider.h"

#include "controls/media/SliderTipWindow.h"
#include "core/Conversions.h"
#include "toolkit/MouseArguments.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/ThreeDEdge.h"
#include "toolkit/Twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr int kDefaultThumb = 16;
constexpr QSize kDefaultRail(16, 17);

int whole(double value) {
    return int(conv::roundHalfEven(value));
}

// Rounded, then halved with the fraction dropped.
int half(double value) {
    return whole(value) / 2;
}

// An icon's AND mask makes its pixels transparent where a bit is set.
QImage drawablePicture(const Picture& picture) {
    // The 32-bit format lets the loop write a row as QRgb, where 0 is a fully transparent pixel.
    QImage image = picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& mask = picture.mask();
    if (picture.Type() != Picture::Icon || mask.isNull() || mask.height() != image.height()) {
        return image;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < std::min(image.width(), mask.width()); ++x) {
            if (mask.pixelIndex(x, y) != 0) row[x] = 0;
        }
    }
    return image;
}

} // namespace

PositionSlider::PositionSlider(QWidget* parent) : Control(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    thumbToStart();
}

PositionSlider::~PositionSlider() {
    SliderTipWindow::unload();
}

QSize PositionSlider::thumbSize() const {
    if (m_thumbPicture.image().isNull()) return QSize(kDefaultThumb, kDefaultThumb);
    return QSize(m_thumbPicture.pixelWidth(), m_thumbPicture.pixelHeight());
}

bool PositionSlider::hasRailPicture() const {
    // Both are needed: with the picture style but no picture, layout sizes the slider as for a
    // plain rail and drawSlider draws no rail.
    return m_railStyle == kRailPicture && !m_railPicture.image().isNull();
}

QSize PositionSlider::railPictureSize() const {
    if (m_railPicture.image().isNull()) return kDefaultRail;
    return QSize(m_railPicture.pixelWidth(), m_railPicture.pixelHeight());
}

// The distance the thumb can cover: 84 for a width of 100 and a thumb of 16. It is 0 or less when
// the slider is no longer than its thumb, so valueFromThumb and move guard against that.
int PositionSlider::travel() const {
    return horizontal() ? width() - thumbSize().width() : height() - thumbSize().height();
}

void PositionSlider::setBackColor(int32_t colour) {
    m_backColor = colour;
    drawSlider();
}

void PositionSlider::setMax(int32_t value) {
    // Any maximum is taken; the thumb stays until the next layout or value change.
    m_max = value;
    // Negative when Max is below Min; setValue then refuses all values.
    m_valueRange = m_max - m_min;
}

bool PositionSlider::setMin(int32_t value) {
    if (value >= m_max) return false;
    m_min = value;
    // Value goes to the new Min even if it was still in range: with Value 7, a Min of 3 makes it
    // 3. The range may still be the old one here, since value - m_min is 0 and so is the share.
    setValue(value);
    m_valueRange = m_max - m_min;
    return true;
}

bool PositionSlider::setValue(int32_t value) {
    if (value < m_min || value > m_max) return false;
    m_value = value;
    // Nothing is redrawn or raised for an unchanged value; in a drag, valueFromThumb has by then
    // snapped the thumb back to that value's place.
    if (value == m_lastValue) return true;
    if (!m_dragging) thumbToValue(value);
    drawSlider();
    // Stored before the events, so that a handler setting the same value again returns early and
    // does not start the events anew. The two end tests read m_value after Change, so they see a
    // value that its handler set.
    m_lastValue = value;
    if (m_events.Change) m_events.Change();
    if (m_value == m_max && m_events.ArrivedLast) m_events.ArrivedLast();
    if (m_value == m_min && m_events.ArrivedFirst) m_events.ArrivedFirst();
    return true;
}

void PositionSlider::setOrientation(int32_t orientation) {
    m_orientation = orientation;
    thumbToStart();
    layout();
}

void PositionSlider::setRailStyle(int32_t style) {
    m_railStyle = style;
    layout();
}

void PositionSlider::setSliderImage(const Picture& picture) {
    m_thumbPicture = picture;
    layout();
}

void PositionSlider::setRailImage(const Picture& picture) {
    m_railPicture = picture;
    layout();
}

void PositionSlider::thumbToStart() {
    m_thumbLeft = 0;
    m_thumbTop = horizontal() ? 0 : height() - thumbSize().height();
}

void PositionSlider::thumbToValue(int32_t value) {
    // With Max equal to Min there is no range to divide: the thumb stays at the start.
    const double share = m_valueRange == 0 ? 0.0 : double(value - m_min) / double(m_valueRange);
    // With Min 0, Max 10 and a travel of 100, value 3 puts the left edge at 30, or on a vertical
    // slider the top at 70, since Min lies at the bottom.
    const double along = travel() * share;
    if (horizontal()) {
        m_thumbLeft = along;
    } else {
        m_thumbTop = travel() - along;
    }
}

// Moves the thumb as well as reading it: with Min 0, Max 10 and a travel of 100, a left edge of 34
// gives 3.4, rounds to 3, and the thumb snaps back to 30.
int32_t PositionSlider::valueFromThumb() {
    // A slider no longer than its thumb has no travel: its only value is Min.
    int32_t v = m_min;
    const int t = travel();
    if (t > 0) {
        const double share = horizontal() ? m_thumbLeft / t : (t - m_thumbTop) / t;
        v = int32_t(conv::roundHalfEven(share * m_valueRange + m_min));
    }
    thumbToValue(v);
    return v;
}

void PositionSlider::layout() {
    // setWidth and setHeight below resize the control, which leads back here through resizeEvent;
    // the flag drops that inner call, and the outer one goes on with the new size.
    if (m_inLayout) return;
    m_inLayout = true;
    const QSize thumb = thumbSize();
    const QSize rail = railPictureSize();
    const bool pictureRail = hasRailPicture();
    int w = width();
    int h = height();
    // A picture rail sets both sizes: a 200 by 10 rail with a 16 by 16 thumb makes the slider 204
    // by 16. The extra 4 leaves 2 pixels at each end, where drawSlider starts the picture.
    if (pictureRail) {
        if (horizontal()) {
            w = rail.width() + 4;
            h = std::max(thumb.height(), rail.height());
        } else {
            w = std::max(thumb.width(), rail.width());
            h = rail.height() + 4;
        }
    } else if (horizontal()) {
        if (w == 0) w = thumb.width();
        h = thumb.height();
    } else {
        if (h == 0) h = thumb.height();
        w = thumb.width();
    }
    if (w != width()) setWidth(float(Twips::fromPixels(w)));
    if (h != height()) setHeight(float(Twips::fromPixels(h)));
    if (horizontal()) {
        m_thumbTop = pictureRail && rail.height() > thumb.height()
                         ? half(rail.height() - thumb.height())
                         : 0;
    } else {
        m_thumbLeft =
            pictureRail && rail.width() > thumb.width() ? half(rail.width() - thumb.width()) : 0;
    }
    // Must follow the resizing, because travel depends on the final size.
    thumbToValue(m_value);
    if (horizontal()) {
        // The rail is 4 thick and reaches 2 pixels past the thumb's centre at both ends of its
        // travel: a width of 116 and a thumb of 16 give left 6, right 110 and top 6.
        const int top = half(thumb.height() - 4);
        const int left = half(thumb.width()) - 2;
        const int right = whole(width() + left - thumb.width() + 4);
        m_railRect = QRect(QPoint(left, top), QSize(right - left, 4));
    } else {
        const int left = half(thumb.width() - 4);
        const int top = half(thumb.height()) - 2;
        const int bottom = whole(height() + top - thumb.height() + 4);
        m_railRect = QRect(QPoint(left, top), QSize(4, bottom - top));
    }
    m_inLayout = false;
    drawSlider();
}

void PositionSlider::drawSlider() {
    if (m_surface.size() != size()) {
        // At least 1 by 1, since a QPainter cannot paint on an empty image.
        m_surface = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    }
    m_surface.fill(OleColor::toQColor(m_backColor));
    QPainter painter(&m_surface);
    if (m_railStyle == kRailPicture) {
        if (!m_railPicture.image().isNull()) {
            const QSize rail = railPictureSize();
            const QPoint at = horizontal() ? QPoint(2, half(height() - rail.height()))
                                           : QPoint(half(width() - rail.width()), 2);
            painter.drawImage(at, drawablePicture(m_railPicture));
        }
    } else {
        // Indexed by the rail style. setRailStyle takes any number, so the range test below is
        // what keeps the index inside the array; a style outside it draws no rail.
        static const int kEdges[] = {ThreeDEdge::kSunken, ThreeDEdge::kRaised,
                                     ThreeDEdge::kSunkenOuter, ThreeDEdge::kRaisedInner, 0};
        if (m_railStyle >= 0 && m_railStyle <= 4) {
            ThreeDEdge::draw(painter, m_railRect, kEdges[m_railStyle]);
        }
    }
    const QSize thumb = thumbSize();
    if (!m_thumbPicture.image().isNull()) {
        painter.drawImage(QPointF(m_thumbLeft, m_thumbTop), drawablePicture(m_thumbPicture));
    } else {
        const int left = whole(m_thumbLeft);
        const int top = whole(m_thumbTop);
        const QRect box(left, top, whole(thumb.width() + left) - left,
                        whole(thumb.height() + top) - top);
        painter.fillRect(box.adjusted(0, 0, -1, -1), OleColor::toQColor(kButtonFace));
        ThreeDEdge::draw(painter, box, ThreeDEdge::kRaised);
    }
    painter.end();
    update();
    if (m_showValueTip && m_dragging) showTip();
}

void PositionSlider::showTip() {
    const QSize thumb = thumbSize();
    SliderTipWindow::shared().showValue(
        m_value, mapToGlobal(QPoint(0, 0)),
        QRect(whole(m_thumbLeft), whole(m_thumbTop), thumb.width(), thumb.height()), horizontal());
}

void PositionSlider::press(int button, int16_t shift, int x, int y) {
    if (!m_enabled || button != 1) return;
    // Set before move is called, which does nothing outside a drag.
    m_dragging = true;
    const QSize thumb = thumbSize();
    if (x >= m_thumbLeft && x < m_thumbLeft + thumb.width() && y >= m_thumbTop &&
        y < m_thumbTop + thumb.height()) {
        // The offset is kept so the thumb does not jump: grabbed at x 35 with its left edge at 30,
        // the offset is 5, and moving to 45 asks for a left edge of 40.
        m_grabX = x - m_thumbLeft;
        m_grabY = y - m_thumbTop;
    } else {
        // The thumb's centre jumps to the pointer.
        m_grabX = half(thumb.width());
        m_grabY = half(thumb.height());
        move(x, y);
    }
    if (m_showValueTip) showTip();
    if (m_events.MouseDown) m_events.MouseDown(shift);
}

void PositionSlider::move(int x, int y) {
    if (!m_dragging) return;
    const int t = travel();
    if (horizontal()) {
        // clamp needs an upper bound not below the lower one, so a negative travel counts as 0.
        m_thumbLeft = std::clamp(x - m_grabX, 0.0, double(std::max(t, 0)));
    } else {
        m_thumbTop = std::clamp(y - m_grabY, 0.0, double(std::max(t, 0)));
    }
    // A value outside the bounds (Max below Min) is refused and the drag goes on.
    setValue(valueFromThumb());
}

void PositionSlider::release(int button, int16_t shift, int x, int y) {
    // Click needs the pointer inside the slider; MouseUp follows a drag wherever it ends.
    if (button == 1 && x >= 0 && x < width() && y >= 0 && y < height() && m_events.Click) {
        m_events.Click();
    }
    const bool wasDragging = m_dragging;
    // Cleared before MouseUp, so that a value set by its handler moves the thumb again.
    m_dragging = false;
    if (wasDragging && m_events.MouseUp) m_events.MouseUp(shift);
    SliderTipWindow::unload();
}

void PositionSlider::resizeEvent(QResizeEvent*) {
    layout();
}

void PositionSlider::showEvent(QShowEvent*) {
    drawSlider();
}

// A hidden slider never hears the release of a drag (the window system ends its hold of the mouse
// when it hides), so hiding ends the drag and takes the tip away. Without that the tip stays on
// the screen over whatever the window shows next, and the thumb stays where the drag left it.
// The drag is dropped without events: its owner hid it and asked for no seek.
void PositionSlider::hideEvent(QHideEvent*) {
    if (!m_dragging) return;
    m_dragging = false;
    SliderTipWindow::unload();
}

void PositionSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void PositionSlider::mousePressEvent(QMouseEvent* event) {
    press(MouseArguments::button(event->button()),
          int16_t(MouseArguments::shift(event->modifiers())), event->position().toPoint().x(),
          event->position().toPoint().y());
}

void PositionSlider::mouseMoveEvent(QMouseEvent* event) {
    move(event->position().toPoint().x(), event->position().toPoint().y());
}

void PositionSlider::mouseReleaseEvent(QMouseEvent* event) {
    release(MouseArguments::button(event->button()),
            int16_t(MouseArguments::shift(event->modifiers())), event->position().toPoint().x(),
            event->position().toPoint().y());
}

void PositionSlider::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt reports the second press of a double click here instead of as a press, and it must start
    // a drag too.
    mousePressEvent(event);
}

void PositionSlider::readProperties(const PropertyBag& bag) {
    m_backColor = bag.ReadProperty("BackColor", kButtonFace).toInt();
    setMousePointer(int16_t(bag.ReadProperty("MousePointer", 0).toInt()));
    const QVariant icon = bag.ReadProperty("MouseIcon");
    if (icon.canConvert<Picture>()) setMouseIcon(icon.value<Picture>());
    m_enabled = bag.ReadProperty("Enabled", true).toBool();
    m_orientation = bag.ReadProperty("Orientation", 1).toInt();
    m_railStyle = bag.ReadProperty("RailStyle", 0).toInt();
    m_showValueTip = bag.ReadProperty("ShowValueTip", true).toBool();
    // Min, Max and Value are stored directly: the setters would raise events and could refuse a
    // value because of the bounds still in place.
    m_min = bag.ReadProperty("Min", 0).toInt();
    m_max = bag.ReadProperty("Max", 10).toInt();
    m_value = bag.ReadProperty("Value", 0).toInt();
    const QVariant thumb = bag.ReadProperty("SliderImage");
    m_thumbPicture = thumb.canConvert<Picture>() ? thumb.value<Picture>() : Picture();
    const QVariant rail = bag.ReadProperty("RailImage");
    m_railPicture = rail.canConvert<Picture>() ? rail.value<Picture>() : Picture();
    m_valueRange = m_max - m_min;
    // Makes the loaded value count as already announced, so setting it again raises nothing.
    m_lastValue = m_value;
    // The thumb takes its place for the value along both axes, whatever the orientation.
    const double share = m_valueRange == 0 ? 0.0 : double(m_value - m_min) / m_valueRange;
    m_thumbLeft = (width() - thumbSize().width()) * share;
    m_thumbTop = (height() - thumbSize().height()) * (1.0 - share);
    layout();
}

// The defaults must stay the same as in readProperties, which falls back on its own when the bag
// lacks a property.
void PositionSlider::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("BackColor", m_backColor, kButtonFace);
    bag.WriteProperty("Enabled", m_enabled, true);
    if (!MouseIcon().image().isNull())
        bag.WriteProperty("MouseIcon", QVariant::fromValue(MouseIcon()));
    bag.WriteProperty("MousePointer", MousePointer(), 0);
    if (!m_thumbPicture.image().isNull()) {
        bag.WriteProperty("SliderImage", QVariant::fromValue(m_thumbPicture));
    }
    bag.WriteProperty("Orientation", m_orientation, 1);
    if (!m_railPicture.image().isNull()) {
        bag.WriteProperty("RailImage", QVariant::fromValue(m_railPicture));
    }
    bag.WriteProperty("RailStyle", m_railStyle, 0);
    bag.WriteProperty("ShowValueTip", m_showValueTip, true);
    bag.WriteProperty("Min", m_min, 0);
    bag.WriteProperty("Max", m_max, 10);
    bag.WriteProperty("Value", m_value, 0);
}

// Built once and shared by the sliders. Writes by name reach the same setters, so Min and Value
// keep their bounds and events here too.
const PropertyTable& PositionSlider::propertyTable() const {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<PositionSlider>("Enabled", &PositionSlider::sliderEnabled,
                              &PositionSlider::setSliderEnabled)
            .add<PositionSlider>("BackColor", &PositionSlider::BackColor,
                                 &PositionSlider::setBackColor)
            .add<PositionSlider>("Max", &PositionSlider::Max, &PositionSlider::setMax)
            .add<PositionSlider>("Min", &PositionSlider::Min, &PositionSlider::setMin)
            .add<PositionSlider>("Value", &PositionSlider::Value, &PositionSlider::setValue)
            .add<PositionSlider>("Orientation", &PositionSlider::Orientation,
                                 &PositionSlider::setOrientation)
            .add<PositionSlider>("RailStyle", &PositionSlider::RailStyle,
                                 &PositionSlider::setRailStyle)
            .add<PositionSlider>("SliderImage", &PositionSlider::SliderImage,
                                 &PositionSlider::setSliderImage)
            .add<PositionSlider>("RailImage", &PositionSlider::RailImage,
                                 &PositionSlider::setRailImage)
            .add<PositionSlider>("ShowValueTip", &PositionSlider::ShowValueTip,
                                 &PositionSlider::setShowValueTip);
        return t;
    }();
    return table;
}

} // namespace korvane
