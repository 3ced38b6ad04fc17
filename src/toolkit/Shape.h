#pragma once

#include "toolkit/Control.h"

#include <cstdint>

namespace korvane {

// The standard shape control: rectangle 0, square 1, oval 2, circle 3, rounded rectangle 4,
// rounded square 5, drawn with the border (BorderStyle 0 transparent, 1 solid, 2 dash, 3 dot,
// 4 dash-dot, 5 dash-dot-dot, 6 inside solid) and fill (FillStyle 0 solid, 1 transparent, 2 to 7
// hatches) over the back colour when BackStyle is 1.
class Shape : public Control {
    Q_OBJECT
  public:
    explicit Shape(QWidget* parent = nullptr);

    int16_t ShapeKind() const { return m_shape; }
    bool setShapeKind(int16_t kind);
    int16_t BorderStyle() const { return m_borderStyle; }
    bool setBorderStyle(int16_t style);
    int16_t BorderWidth() const { return m_borderWidth; }
    bool setBorderWidth(int16_t width);
    int32_t BorderColor() const { return m_borderColor; }
    void setBorderColor(int32_t colour);
    int16_t FillStyle() const { return m_fillStyle; }
    bool setFillStyle(int16_t style);
    int32_t FillColor() const { return m_fillColor; }
    void setFillColor(int32_t colour);
    int16_t BackStyle() const { return m_backStyle; }
    bool setBackStyle(int16_t style);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);

    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRectF outline() const;
    bool setChecked(int16_t& member, int16_t value, int16_t low, int16_t high);

    int16_t m_shape = 0;
    int16_t m_borderStyle = 1;
    int16_t m_borderWidth = 1;
    int32_t m_borderColor = int32_t(0x80000008);
    int16_t m_fillStyle = 1;
    int32_t m_fillColor = 0;
    int16_t m_backStyle = 0;
    int32_t m_backColor = int32_t(0x80000005);
};

} // namespace korvane
