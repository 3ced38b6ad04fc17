/*
 * Draws one of six outlines with a back colour, a fill and a border, and lists its settings by
 * name in a property table. The setters store a value and ask for a repaint; the numbered styles
 * and the border width pass through one range check first. paintEvent uses the stored fill and
 * border styles as indexes into its brush and pen tables, so the setters' ranges and those tables
 * must change together.
 */
#include "toolkit/Shape.h"

#include "toolkit/OleColor.h"

#include <QPainter>
#include <QPainterPath>

namespace korvane {

Shape::Shape(QWidget* parent) : Control(parent) {}

// A value outside low to high, both included, leaves the member as it was and asks for no repaint;
// the false travels back through the property table's setter.
bool Shape::setChecked(int16_t& member, int16_t value, int16_t low, int16_t high) {
    if (value < low || value > high) return false;
    member = value;
    update();
    return true;
}

bool Shape::setShapeKind(int16_t kind) {
    return setChecked(m_shape, kind, 0, 5);
}
bool Shape::setBorderStyle(int16_t style) {
    return setChecked(m_borderStyle, style, 0, 6);
}
bool Shape::setBorderWidth(int16_t width) {
    return setChecked(m_borderWidth, width, 1, 8192);
}
bool Shape::setFillStyle(int16_t style) {
    return setChecked(m_fillStyle, style, 0, 7);
}
bool Shape::setBackStyle(int16_t style) {
    return setChecked(m_backStyle, style, 0, 1);
}

void Shape::setBorderColor(int32_t colour) {
    m_borderColor = colour;
    update();
}

void Shape::setFillColor(int32_t colour) {
    m_fillColor = colour;
    update();
}

void Shape::setBackColor(int32_t colour) {
    m_backColor = colour;
    update();
}

QRectF Shape::outline() const {
    // Squares and circles take the shorter side, centred in the control.
    QRectF area = QRectF(rect());
    if (m_shape == 1 || m_shape == 3 || m_shape == 5) {
        const qreal side = qMin(area.width(), area.height());
        // In a control of 100 by 60 the side is 60, and the square starts at x 20, y 0.
        area = QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    }
    // A stroke lies half on each side of its path, so the path moves in by half the border's width
    // to keep the border inside: width 10 in a rectangle of 100 by 60 leaves 90 by 50.
    const qreal inset = m_borderStyle == 0 ? 0.0 : m_borderWidth / 2.0;
    return area.adjusted(inset, inset, -inset, -inset);
}

void Shape::paintEvent(QPaintEvent*) {
    static constexpr Qt::BrushStyle kHatches[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    static constexpr Qt::PenStyle kPens[] = {Qt::NoPen,    Qt::SolidLine,   Qt::DashLine,
                                             Qt::DotLine,  Qt::DashDotLine, Qt::DashDotDotLine,
                                             Qt::SolidLine};
    QPainterPath path;
    const QRectF area = outline();
    if (m_shape == 2 || m_shape == 3) {
        path.addEllipse(area);
    } else if (m_shape == 4 || m_shape == 5) {
        const qreal radius = qMin(area.width(), area.height()) / 6.0;
        path.addRoundedRect(area, radius, radius);
    } else {
        path.addRect(area);
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_shape >= 2);
    // The back colour goes first so that it shows between the lines of a hatch, and the border
    // last so that it covers the fill's edge.
    if (m_backStyle == 1) painter.fillPath(path, OleColor::toQColor(m_backColor));
    if (m_fillStyle != 1)
        painter.fillPath(path, QBrush(OleColor::toQColor(m_fillColor), kHatches[m_fillStyle]));
    if (m_borderStyle != 0) {
        QPen pen(OleColor::toQColor(m_borderColor), m_borderWidth, kPens[m_borderStyle]);
        // Qt's default join would cut off the corners of a wide border.
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(path, pen);
    }
}

const PropertyTable& Shape::propertyTable() const {
    // Built at the first call and shared by every Shape, so the getters and setters in it are
    // members applied to whichever control is passed in.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::commonTable());
        t.add<Shape>("Shape", &Shape::ShapeKind, &Shape::setShapeKind)
            .add<Shape>("BorderStyle", &Shape::BorderStyle, &Shape::setBorderStyle)
            .add<Shape>("BorderWidth", &Shape::BorderWidth, &Shape::setBorderWidth)
            .add<Shape>("BorderColor", &Shape::BorderColor, &Shape::setBorderColor)
            .add<Shape>("FillStyle", &Shape::FillStyle, &Shape::setFillStyle)
            .add<Shape>("FillColor", &Shape::FillColor, &Shape::setFillColor)
            .add<Shape>("BackStyle", &Shape::BackStyle, &Shape::setBackStyle)
            .add<Shape>("BackColor", &Shape::BackColor, &Shape::setBackColor);
        return t;
    }();
    return table;
}

} // namespace korvane
