#pragma once

#include "controls/pictures/PaintSession.h"

#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QPen;
class QBrush;

namespace korvane {

// A vector path built from primitives and from figures it computes itself (parallelogram,
// trapezoid, regular polygon, rounded rectangle, wave, text outline). Coordinates are pixels in
// single precision. Every append that passes its argument checks, and every reset, reports a
// change through onChanged.
class ShapePath {
  public:
    std::function<void()> onChanged;

    const QPainterPath& path() const { return m_path; }
    bool hasPath() const { return m_created; }

    // Empties the path; fill rule winding for any non-zero value, alternate for 0.
    void Reset(int32_t fillType);

    bool AppendArcToPath(float x, float y, float w, float h, float start, float sweep);
    bool AppendBezierToPath(QPointF p1, QPointF c1, QPointF c2, QPointF p2);
    bool AppendLinesToPath(const std::vector<QPointF>& points);
    bool AppendPolygonsToPath(const std::vector<QPointF>& points);
    bool AppendBeziersToPath(const std::vector<QPointF>& points);
    bool AppendLineToPath(float x1, float y1, float x2, float y2);
    bool AppendEllipseToPath(float x, float y, float w, float h);
    bool AppendRectangleToPath(float x, float y, float w, float h);
    bool AppendPieToPath(float x, float y, float w, float h, float start, float sweep);
    // Fewer than two points in the other path append nothing (false), still a change.
    bool AppendPathToPath(const QPainterPath& other, bool connect);
    bool AppendParallelogramToPath(float x, float y, float w, float h, bool vertical);
    bool AppendTrapezoidToPath(float x, float y, float w, float h, bool vertical);
    // A regular polygon of 2..360 sides inscribed in the ellipse of the box, the first vertex at
    // startAngle degrees clockwise from straight up (or one step on when it is 0).
    bool AppendPrimitivePolygonToPath(float x, float y, int32_t sides, int32_t w, int32_t h,
                                      float startAngle);
    bool AppendRoundRectangleToPath(float x, float y, float w, float h, float ellipseW,
                                    float ellipseH);
    // waveCount cubic segments from the first point to the second.
    bool AppendWaveToPath(float x1, float y1, float x2, float y2, int32_t crest, int32_t waveCount);
    // The outline of a text; a family the machine lacks falls back to a serif face. fontStyle:
    // 1 bold, 2 italic, 4 underline, 8 strike-out.
    bool AppendStringToPath(float x, float y, const QString& text, const QString& fontName,
                            float fontSize, int32_t fontStyle);
    bool ClosePath(bool closeAll);

    std::optional<QRectF> BoundsSimple() const;
    // The bounds of the outline of the whole path taken as one closed figure.
    std::optional<QRectF> BoundsSnug() const;
    // Whether the point moved by the offsets lies in the filled area.
    bool MouseOverPath(float x, float y, float offsetX = 0, float offsetY = 0,
                       const QTransform* matrix = nullptr) const;
    QRegion ConvertPathToRegion(float offsetX = 0, float offsetY = 0,
                                const QTransform* matrix = nullptr) const;
    // Fills, then outlines, the path transformed by matrix, moved by the offsets (those that
    // round to 0 count as none) and scaled to width x height when they round to non-zero.
    // Paths with empty bounds are not scaled. False when there is nothing to draw.
    bool Render(QPainter& painter, const QPen* pen, const QBrush* brush, float offsetX = 0,
                float offsetY = 0, float width = 0, float height = 0,
                const QTransform* matrix = nullptr) const;
    void transform(const QTransform& matrix);

    // The slant of a parallelogram or trapezoid: half of the first of side, side / 2,
    // side / 4 ... that is smaller than other; 0 when either is not positive.
    static float slantOffset(float side, float other);

  private:
    bool begin();
    void changed();
    bool appendClosed(const std::vector<QPointF>& points);

    PaintSession m_session;
    QPainterPath m_path;
    bool m_created = false;
};

} // namespace korvane
