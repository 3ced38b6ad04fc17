#pragma once

#include "toolkit/Control.h"

#include <cstdint>

namespace korvane {

class PropertyBag;
class Shape;

// A shape (rectangle, square, oval, circle, rounded rectangle or rounded square) filling the
// control, made clickable: the control takes the mouse over its whole rectangle, the parts
// outside the drawn shape included, and reports it as its own events.
class ShapeLabel : public Control {
    Q_OBJECT
  public:
    explicit ShapeLabel(QWidget* parent = nullptr);

    // Stored only; they change nothing on the screen.
    int32_t ForeColor() const { return m_foreColor; }
    void setForeColor(int32_t colour) { m_foreColor = colour; }
    bool StoredEnabled() const { return m_enabled; }
    void setStoredEnabled(bool on) { m_enabled = on; }
    void Refresh() {}

    int16_t BackStyle() const;
    bool setBackStyle(int16_t style);
    int16_t BorderStyle() const;
    bool setBorderStyle(int16_t style);
    int16_t BorderWidth() const;
    bool setBorderWidth(int16_t width);
    int32_t FillColor() const;
    void setFillColor(int32_t colour);
    int16_t ShapeKind() const;
    bool setShapeKind(int16_t kind);
    int32_t BackColor() const;
    void setBackColor(int32_t colour);
    int32_t BorderColor() const;
    void setBorderColor(int32_t colour);

    Shape& shape() const { return *m_shape; }

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;
    const PropertyTable& propertyTable() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitShape();

    Shape* m_shape;
    int32_t m_foreColor = 0;
    bool m_enabled = false;
};

} // namespace korvane
