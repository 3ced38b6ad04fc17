#pragma once

#include "controls/pictures/PaintSession.h"

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <cstdint>
#include <optional>

namespace korvane {

// At most one pen and one brush for vector drawing. Colours are 0xAARRGGBB values (see
// ConvertColorToGDIplusColor). A creation whose arguments are refused keeps the old object and
// returns false; a creation that passes replaces the old object of its kind.
class PenBrush {
  public:
    enum BrushKind : int32_t {
        NoBrush = -1,
        Solid = 0,
        Hatch = 1,
        Texture = 2,
        PathGradient = 3,
        LinearGradient = 4
    };
    // Wrap modes: 0 tile, 1 tile flipped in x, 2 in y, 3 in both, 4 clamp.
    static constexpr int32_t kMaxWrapMode = 4;

    const std::optional<QPen>& pen() const { return m_pen; }
    const std::optional<QBrush>& brush() const { return m_brush; }
    int32_t BrushType() const { return m_brush ? m_kind : NoBrush; }

    // Width not 0 (a negative width is drawn as its magnitude); style 0..4 solid, dash, dot,
    // dash-dot, dash-dot-dot.
    bool CreatePen(int32_t width, int32_t style, uint32_t colour);
    bool SetPenColor(uint32_t colour);
    bool SetPenStyle(int32_t style);
    bool SetPenWidth(float width);
    bool CreateSolidBrush(uint32_t colour);
    // Hatch styles 0..52, drawn in fore over back.
    bool CreateHatchBrush(int32_t style, uint32_t fore, uint32_t back);
    // Linear gradient over a rectangle: style 0 horizontal, 1 vertical, 2 forward diagonal,
    // 3 backward diagonal.
    bool CreateGradientBrushRect(const QRectF& box, uint32_t start, uint32_t stop, int32_t style,
                                 int32_t wrapMode);
    bool CreateGradientBrushLine(QPointF from, QPointF to, uint32_t start, uint32_t stop,
                                 int32_t style, int32_t wrapMode);
    // From the centre colour to the surround colour at the edge of the box or path.
    bool CreateGradientRadialRect(const QRectF& box, QPointF centre, uint32_t start, uint32_t stop,
                                  int32_t wrapMode);
    bool CreateGradientRadialPath(const QPainterPath& path, QPointF centre, uint32_t start,
                                  uint32_t stop, int32_t wrapMode);
    // A picture as a texture, its alpha scaled by alphaFactor (0..1).
    bool CreateTextureBrush(const QImage& picture, int32_t wrapMode, float alphaFactor = 1,
                            std::optional<QRectF> source = {});
    QImage TextureBrushImage() const { return m_kind == Texture && m_brush ? m_texture : QImage(); }
    bool SetTextureBrushTransformation(const QTransform* matrix);
    bool SetBrushColors(uint32_t first, uint32_t second);
    bool SetBrushWrapMode(int32_t wrapMode);
    void DestroyPen() { m_pen.reset(); }
    void DestroyBrush() { m_brush.reset(); }

    // An OLE colour (system colours translated) with an alpha byte, clamped to 0..255.
    static uint32_t ConvertColorToGDIplusColor(int32_t oleColour, int32_t opacity);
    static QColor toQColor(uint32_t argb) { return QColor::fromRgba(argb); }

  private:
    bool setGradient(QGradient gradient, int32_t wrapMode, BrushKind kind);

    PaintSession m_session;
    std::optional<QPen> m_pen;
    std::optional<QBrush> m_brush;
    BrushKind m_kind = NoBrush;
    int32_t m_hatchStyle = 0;
    QImage m_texture;
};

} // namespace korvane
