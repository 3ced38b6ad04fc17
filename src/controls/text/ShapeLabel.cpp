/*
 * Presents a shape as a control: a child Shape fills the control's area and does the drawing,
 * while this class passes property calls on to it. Shape settings live only in the child, so
 * getters, setters and the stored form all work on one copy; the foreground colour, the enabled
 * setting and the font are kept on the control's side. fitShape ties the child's size to the
 * control's. The property table reaches the same getters and setters by name.
 */
#include "controls/text/ShapeLabel.h"

#include "toolkit/PropertyBag.h"
#include "toolkit/Shape.h"

namespace korvane {

ShapeLabel::ShapeLabel(QWidget* parent) : Control(parent), m_shape(new Shape(this)) {
    // The shape only draws; the mouse over any point of the rectangle reaches this control.
    m_shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The three colours match the defaults in readProperties, so a new control and one read from a
    // bag without colours start alike.
    m_shape->setBorderColor(0);
    m_shape->setFillColor(0);
    m_shape->setBackColor(int32_t(0x80000005));
    m_shape->show();
    fitShape();
}

// Places the child at the control's origin with the control's full size. It must run whenever the
// control's size changes, as nothing else here keeps the two in step.
void ShapeLabel::fitShape() {
    m_shape->Move(0, 0, Width(), Height());
}

// The base class handles the event first, then the child is fitted to the new size.
void ShapeLabel::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    fitShape();
}

int16_t ShapeLabel::BackStyle() const {
    return m_shape->BackStyle();
}
// The result is the shape's own answer, handed on so that the caller learns whether the value was
// taken. The other setters returning bool do the same.
bool ShapeLabel::setBackStyle(int16_t style) {
    return m_shape->setBackStyle(style);
}
int16_t ShapeLabel::BorderStyle() const {
    return m_shape->BorderStyle();
}
bool ShapeLabel::setBorderStyle(int16_t style) {
    return m_shape->setBorderStyle(style);
}
int16_t ShapeLabel::BorderWidth() const {
    return m_shape->BorderWidth();
}
bool ShapeLabel::setBorderWidth(int16_t width) {
    return m_shape->setBorderWidth(width);
}
int32_t ShapeLabel::FillColor() const {
    return m_shape->FillColor();
}
void ShapeLabel::setFillColor(int32_t colour) {
    m_shape->setFillColor(colour);
}
int16_t ShapeLabel::ShapeKind() const {
    return m_shape->ShapeKind();
}
// A refused kind returns before the refit, so the child's placement is left alone; an accepted one
// has the child fitted to the whole area again.
bool ShapeLabel::setShapeKind(int16_t kind) {
    if (!m_shape->setShapeKind(kind)) return false;
    fitShape();
    return true;
}
int32_t ShapeLabel::BackColor() const {
    return m_shape->BackColor();
}
void ShapeLabel::setBackColor(int32_t colour) {
    m_shape->setBackColor(colour);
}
int32_t ShapeLabel::BorderColor() const {
    return m_shape->BorderColor();
}
void ShapeLabel::setBorderColor(int32_t colour) {
    m_shape->setBorderColor(colour);
}

// Each default must equal the one writeProperties gives for the same name, since a value equal to
// its default may be missing from the bag: BorderStyle and BorderWidth fall back to 1, not 0.
// Shape settings go straight to the child.
void ShapeLabel::readProperties(const PropertyBag& bag) {
    m_foreColor = bag.ReadProperty("ForeColor", 0).toInt();
    m_enabled = bag.ReadProperty("Enabled", false).toBool();
    const QVariant font = bag.ReadProperty("Font");
    // A missing font, or a value of another type, leaves the control's present font in place.
    if (font.canConvert<StdFont>()) setFont(font.value<StdFont>());
    m_shape->setBackStyle(int16_t(bag.ReadProperty("BackStyle", 0).toInt()));
    m_shape->setBorderStyle(int16_t(bag.ReadProperty("BorderStyle", 1).toInt()));
    m_shape->setBorderWidth(int16_t(bag.ReadProperty("BorderWidth", 1).toInt()));
    m_shape->setFillColor(bag.ReadProperty("FillColor", 0).toInt());
    m_shape->setShapeKind(int16_t(bag.ReadProperty("Shape", 0).toInt()));
    m_shape->setBackColor(bag.ReadProperty("BackColor", int32_t(0x80000005)).toInt());
    m_shape->setBorderColor(bag.ReadProperty("BorderColor", 0).toInt());
}

// Shape settings are fetched through the getters, so what is stored is the child's current state.
// The font is written without a default to compare with.
void ShapeLabel::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("ForeColor", m_foreColor, 0);
    bag.WriteProperty("Enabled", m_enabled, false);
    bag.WriteProperty("Font", QVariant::fromValue(Font()));
    bag.WriteProperty("BackStyle", BackStyle(), 0);
    bag.WriteProperty("BorderStyle", BorderStyle(), 1);
    bag.WriteProperty("BorderWidth", BorderWidth(), 1);
    bag.WriteProperty("FillColor", FillColor(), 0);
    bag.WriteProperty("Shape", ShapeKind(), 0);
    bag.WriteProperty("BackColor", BackColor(), int32_t(0x80000005));
    bag.WriteProperty("BorderColor", BorderColor(), 0);
}

// Built on the first call and shared by all controls of this class: it holds member pointers, not
// values, so it depends on no single instance.
const PropertyTable& ShapeLabel::propertyTable() const {
    static const PropertyTable table = [] {
        using S = ShapeLabel;
        PropertyTable t(&Control::commonTable());
        // Enabled is a stored setting here: the control keeps working whatever it holds.
        t.add<S>("Enabled", &S::StoredEnabled, &S::setStoredEnabled);
        // The names are those used in the property bag; "Shape" leads to ShapeKind. A kind set
        // through the table therefore passes through setShapeKind and its refit.
        t.add<S>("ForeColor", &S::ForeColor, &S::setForeColor)
            .add<S>("BackStyle", &S::BackStyle, &S::setBackStyle)
            .add<S>("BorderStyle", &S::BorderStyle, &S::setBorderStyle)
            .add<S>("BorderWidth", &S::BorderWidth, &S::setBorderWidth)
            .add<S>("FillColor", &S::FillColor, &S::setFillColor)
            .add<S>("Shape", &S::ShapeKind, &S::setShapeKind)
            .add<S>("BackColor", &S::BackColor, &S::setBackColor)
            .add<S>("BorderColor", &S::BorderColor, &S::setBorderColor);
        return t;
    }();
    return table;
}

} // namespace korvane
