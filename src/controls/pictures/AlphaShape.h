#pragma once

#include "controls/pictures/MousePassThrough.h"
#include "controls/pictures/PenBrush.h"
#include "controls/pictures/ShapePath.h"
#include "toolkit/Control.h"

#include <QImage>

#include <cstdint>
#include <functional>

namespace korvane {

class PropertyBag;

// A vector shape on a page: rectangle, ellipse, rounded rectangle, regular polygon, the outline
// of a text, or a path handed in, filled (solid, hatch, gradient, texture) and outlined, each with
// its own transparency, drawn anti-aliased over what lies below. Clicks outside the shape pass on
// to the widget below.
class AlphaShape : public Control {
    Q_OBJECT
  public:
    enum Kind : int32_t { Rectangle = 0, Ellipse, RoundRectangle, Polygon, Text, Custom };

    struct Events {
        std::function<void()> Changed;
        // May replace the pen or brush (null leaves that part out) or cancel the drawing.
        std::function<void(const QPen*& pen, const QBrush*& brush, bool& cancel)> PrePaint;
        // The pen and brush a PrePaint handler substituted; null for the control's own.
        std::function<void(const QPen* pen, const QBrush* brush)> PostPaint;
    };

    explicit AlphaShape(QWidget* parent = nullptr);

    Events& shapeEvents() { return m_shapeEvents; }
    const ShapePath& shapePath() const { return m_path; }
    const PenBrush& penBrush() const { return m_penBrush; }

    // Properties; a value out of range is ignored and reports false.
    int32_t Shape() const { return m_kind == Custom ? -1 : m_kind; }
    bool setShape(int32_t kind);
    bool setShapeObject(const QPainterPath& path);
    QString ShapeText() const { return m_text; }
    void setShapeText(const QString& text);
    int32_t FillStyle() const { return m_fillStyle; }
    bool setFillStyle(int32_t style);
    int32_t FillColor() const { return m_fillColor; }
    void setFillColor(int32_t colour);
    int32_t BackColor() const { return m_backColor; }
    void setBackColor(int32_t colour);
    int32_t BackStyle() const { return m_backStyle; }
    void setBackStyle(int32_t style);
    int32_t BackTransparency() const { return m_backTransparency; }
    bool setBackTransparency(int32_t percent);
    int32_t BorderColor() const { return m_borderColor; }
    void setBorderColor(int32_t colour);
    int32_t BorderStyle() const { return m_borderStyle; }
    bool setBorderStyle(int32_t style);
    int32_t BorderWidth() const { return m_borderWidth; }
    bool setBorderWidth(int32_t width);
    int32_t BorderTransparency() const { return m_borderTransparency; }
    bool setBorderTransparency(int32_t percent);
    int32_t PolygonSides() const { return m_polygonSides; }
    bool setPolygonSides(int32_t sides);
    float PolygonAngle() const { return m_polygonAngle; }
    void setPolygonAngle(float degrees);
    int32_t HitTest() const { return m_hitTest; }
    bool setHitTest(int32_t style);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool AlignCenter() const { return m_alignCenter; }
    void setAlignCenter(bool on);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool SizeFixed() const { return m_sizeFixed; }
    void setSizeFixed(bool on);
    bool WantMouseEvents() const { return m_wantMouseEvents; }
    void setWantMouseEvents(bool on) { m_wantMouseEvents = on; }
    int32_t TextureMode() const { return m_textureMode; }
    bool setTextureMode(int32_t mode);
    const Picture& Texture() const { return m_texture; }
    void setTexture(const Picture& picture);
    bool SetRedraw() const { return !m_suspended; }
    void setSetRedraw(bool on);
    void Refresh();
    // Draws the shape moved to (x, y) and scaled to width x height with the control's pen and
    // brush (usePen, useBrush) onto another painter.
    void PaintShape(QPainter& painter, float x, float y, float width, float height, bool usePen,
                    bool useBrush);

    // 0 outside, 3 inside, for a point in pixels.
    int32_t hitTestShape(QPointF point) const;

    // The packed words of the stored settings.
    uint32_t settingsWord() const;
    uint32_t transColorsWord() const;
    void writeProperties(PropertyBag& bag) const;
    void readProperties(const PropertyBag& bag);

    const PropertyTable& propertyTable() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void fontChanged() override;

  private:
    enum Dirty { ShapeDirty = 1, FillDirty = 2, BorderDirty = 4 };
    void buildShapePath(bool repaint);
    void createFillBrush(bool repaint);
    void createBorderPen(bool repaint);
    // Rebuilds now, or marks the parts while redraw is suspended.
    void rebuild(int parts);
    uint32_t colourWithTransparency(int32_t oleColour, int32_t transparency) const;
    void applySettingsWord(uint32_t word);
    bool outside(QMouseEvent* event) const;

    ShapePath m_path;
    PenBrush m_penBrush;
    MousePassThrough m_passThrough;
    Events m_shapeEvents;
    QPainterPath m_custom;
    bool m_hasCustom = false;
    Picture m_texture;

    int32_t m_kind = Rectangle;
    int32_t m_backStyle = 0;
    int32_t m_borderStyle = 1;
    int32_t m_hitTest = 0;
    int32_t m_fillStyle = 0;
    bool m_wantMouseEvents = false;
    bool m_autoSize = false;
    int32_t m_borderWidth = 1;
    int32_t m_polygonSides = 0;
    bool m_stretch = false;
    bool m_sizeFixed = false;
    bool m_alignCenter = true;
    int32_t m_backTransparency = 0;
    int32_t m_borderTransparency = 0;
    int32_t m_textureMode = 0;
    int32_t m_backColor = int32_t(0x80000005);
    int32_t m_borderColor = int32_t(0x80000008);
    int32_t m_fillColor = int32_t(0x80000008);
    QString m_text;
    float m_polygonAngle = 0;
    QSizeF m_fixedSize;
    QRectF m_hitRect;
    bool m_building = false;
    bool m_resizing = false;
    bool m_suspended = false;
    int m_dirty = 0;
    bool m_runMode = false;
};

} // namespace korvane
