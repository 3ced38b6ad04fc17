/*
 * Builds one QPainterPath figure by figure and answers bounds, hit tests, regions and drawing from
 * it. Each append goes through begin(), which needs a running PaintSession and makes a winding
 * path when none exists yet; it then edits m_path and calls changed() so that a listener hears of
 * it. The queries read m_path and give false or nothing until m_created is set. Matrices and
 * offsets passed to a query act on that call alone, while transform() alters the stored path.
 */
#include "controls/pictures/ShapePath.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <limits>

namespace korvane {

namespace {

// Arcs are given clockwise from the positive x axis on a y-down surface; Qt counts the other way.
void arc(QPainterPath& path, const QRectF& box, float start, float sweep, bool newFigure) {
    // arcMoveTo() starts a separate figure; without it arcTo() first draws a line from the current
    // point to the arc's start, which is how consecutive arcs get their straight joins.
    if (newFigure) path.arcMoveTo(box, -start);
    path.arcTo(box, -start, -sweep);
}

bool finite(float v) {
    return std::isfinite(v);
}

} // namespace

bool ShapePath::begin() {
    if (!PaintSession::token()) return false;
    // Reset() reports a change itself, so the append that creates the path calls onChanged twice.
    if (!m_created) Reset(1);
    return true;
}

void ShapePath::changed() {
    if (onChanged) onChanged();
}

void ShapePath::Reset(int32_t fillType) {
    if (!PaintSession::token()) return;
    m_path = QPainterPath();
    m_path.setFillRule(fillType != 0 ? Qt::WindingFill : Qt::OddEvenFill);
    m_created = true;
    changed();
}

bool ShapePath::AppendArcToPath(float x, float y, float w, float h, float start, float sweep) {
    if (!begin()) return false;
    arc(m_path, QRectF(x, y, w, h), start, sweep, m_path.elementCount() == 0);
    changed();
    return true;
}

bool ShapePath::AppendBezierToPath(QPointF p1, QPointF c1, QPointF c2, QPointF p2) {
    if (!begin()) return false;
    if (m_path.elementCount() == 0)
        m_path.moveTo(p1);
    else
        m_path.lineTo(p1);
    m_path.cubicTo(c1, c2, p2);
    changed();
    return true;
}

bool ShapePath::AppendLinesToPath(const std::vector<QPointF>& points) {
    // An empty list leaves before begin() and changes nothing; a single point still makes the path
    // and reports a change, but returns false.
    if (points.empty() || !begin()) return false;
    const bool ok = points.size() >= 2;
    if (ok) {
        m_path.moveTo(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            m_path.lineTo(points[i]);
    }
    changed();
    return ok;
}

bool ShapePath::AppendPolygonsToPath(const std::vector<QPointF>& points) {
    if (points.empty() || !begin()) return false;
    const bool ok = points.size() >= 2;
    if (ok) m_path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    if (ok) m_path.closeSubpath();
    changed();
    return ok;
}

bool ShapePath::AppendBeziersToPath(const std::vector<QPointF>& points) {
    if (points.empty() || !begin()) return false;
    // A start point and three points a segment.
    const bool ok = points.size() >= 4 && (points.size() - 1) % 3 == 0;
    if (ok) {
        m_path.moveTo(points[0]);
        for (size_t i = 1; i + 2 < points.size(); i += 3)
            m_path.cubicTo(points[i], points[i + 1], points[i + 2]);
    }
    changed();
    return ok;
}

bool ShapePath::AppendLineToPath(float x1, float y1, float x2, float y2) {
    return AppendLinesToPath({{x1, y1}, {x2, y2}});
}

bool ShapePath::AppendEllipseToPath(float x, float y, float w, float h) {
    if (!begin()) return false;
    m_path.addEllipse(QRectF(x, y, w, h));
    changed();
    return true;
}

bool ShapePath::AppendRectangleToPath(float x, float y, float w, float h) {
    if (!begin()) return false;
    m_path.addRect(QRectF(x, y, w, h));
    changed();
    return true;
}

bool ShapePath::AppendPieToPath(float x, float y, float w, float h, float start, float sweep) {
    if (!begin()) return false;
    const QRectF box(x, y, w, h);
    m_path.moveTo(box.center());
    // From the centre arcTo() draws the first radius, and closing the figure draws the second.
    m_path.arcTo(box, -start, -sweep);
    m_path.closeSubpath();
    changed();
    return true;
}

bool ShapePath::AppendPathToPath(const QPainterPath& other, bool connect) {
    if (!begin()) return false;
    const bool ok = other.elementCount() >= 2;
    if (ok) {
        if (connect && m_path.elementCount() > 0)
            m_path.connectPath(other);
        else
            m_path.addPath(other);
    }
    changed();
    return ok;
}

float ShapePath::slantOffset(float side, float other) {
    // A side or limit of 0 or below, or one that is not a number, has no slant: halving would
    // never get below it.
    if (!(side > 0) || !(other > 0) || !finite(side) || !finite(other)) return 0;
    // Halving goes on until the side is below the limit, then once more: 100 against 30 goes to
    // 50, then 25, and gives 12.5. The result is under half the limit, so a trapezoid slanted at
    // both ends keeps a short edge between them.
    while (side >= other)
        side /= 2;
    return side / 2;
}

// The caller must have passed begin() and must give at least one point; neither is tested here.
bool ShapePath::appendClosed(const std::vector<QPointF>& points) {
    m_path.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        m_path.lineTo(points[i]);
    m_path.closeSubpath();
    changed();
    return true;
}

bool ShapePath::AppendParallelogramToPath(float x, float y, float w, float h, bool vertical) {
    if (!begin()) return false;
    // A 100 x 40 box at the origin has d = 20: (0, 40), (20, 0), (100, 0), (80, 40). The vertical
    // form slants the top and bottom edges instead of the sides.
    const float d = vertical ? slantOffset(w, h) : slantOffset(h, w);
    const float x0 = x, x1 = x + w, y0 = y, y1 = y + h;
    if (vertical) return appendClosed({{x0, y0}, {x1, y0 + d}, {x1, y1}, {x0, y1 - d}, {x0, y0}});
    return appendClosed({{x0, y1}, {x0 + d, y0}, {x1, y0}, {x1 - d, y1}, {x0, y1}});
}

bool ShapePath::AppendTrapezoidToPath(float x, float y, float w, float h, bool vertical) {
    if (!begin()) return false;
    // For a 100 x 40 box at the origin the top edge runs from 20 to 80 and the bottom from 0 to
    // 100; the vertical form shortens the right side.
    const float d = vertical ? slantOffset(w, h) : slantOffset(h, w);
    const float x0 = x, x1 = x + w, y0 = y, y1 = y + h;
    if (vertical) return appendClosed({{x0, y0}, {x1, y0 + d}, {x1, y1 - d}, {x0, y1}, {x0, y0}});
    return appendClosed({{x0, y1}, {x0 + d, y0}, {x1 - d, y0}, {x1, y1}, {x0, y1}});
}

bool ShapePath::AppendPrimitivePolygonToPath(float x, float y, int32_t sides, int32_t w, int32_t h,
                                             float startAngle) {
    if (sides < 2 || sides > 360 || !PaintSession::token()) return false;
    begin();
    const float a = float(double(w) / 2), b = float(double(h) / 2);
    const float cx = x + a, cy = y + b;
    const float radian = float(std::atan(1.0) * 4 / 180);
    const float step = float(360.0 / sides) * radian;
    // Angles run clockwise from the top. A start of 0 puts the first corner one step round, not at
    // the top: 4 sides in a 100 x 100 box at the origin give (100, 50), (50, 100), (0, 50), (50,
    // 0).
    float theta = startAngle != 0 ? startAngle * radian : step;
    std::vector<QPointF> vertices;
    vertices.reserve(size_t(sides) + 1);
    for (int32_t i = 0; i < sides; ++i) {
        if (i > 0) theta += step;
        vertices.emplace_back(float(cx + a * std::sin(double(theta))),
                              float(cy - b * std::cos(double(theta))));
    }
    vertices.push_back(vertices.front());
    return appendClosed(vertices);
}

bool ShapePath::AppendRoundRectangleToPath(float x, float y, float w, float h, float ew, float eh) {
    if (!begin()) return false;
    // ew and eh span the whole corner ellipse, so with x = 0, w = 100 and ew = 20 the top edge
    // runs from 10 to 90. The arcs go clockwise from the left side, which lets each later arc add
    // the straight edge before it.
    arc(m_path, QRectF(x, y, ew, eh), 180, 90, true);
    arc(m_path, QRectF(x + w - ew, y, ew, eh), 270, 90, false);
    arc(m_path, QRectF(x + w - ew, y + h - eh, ew, eh), 0, 90, false);
    arc(m_path, QRectF(x, y + h - eh, ew, eh), 90, 90, false);
    m_path.closeSubpath();
    changed();
    return true;
}

bool ShapePath::AppendWaveToPath(float x1, float y1, float x2, float y2, int32_t crest,
                                 int32_t waveCount) {
    if (waveCount < 1 || !PaintSession::token()) return false;
    // Counts or crests whose triple leaves 32 bits add nothing.
    if (waveCount > std::numeric_limits<int32_t>::max() / 3 ||
        std::abs(int64_t(crest)) * 3 > std::numeric_limits<int32_t>::max() || waveCount > 100000)
        return false;
    begin();
    const float dx = x2 - x1, dy = y2 - y1;
    const float u = 1.0f / float(waveCount), half = u * 0.5f;
    const float c = float(3 * crest);
    const int32_t n = 3 * waveCount;
    std::vector<QPointF> p(size_t(n) + 1);
    p[0] = {x1, y1};
    float t = 0;
    for (int32_t i = 1; i <= n - 2; i += 3) {
        // t is the end of this wave as a fraction of the line, t - half its middle. From (0, 0) to
        // (100, 0) with 2 waves and crest 10, the first cubic has controls (25, 30) and (25, -30)
        // and ends at (50, 0), so it swings to both sides.
        t += u;
        if (x1 != x2) {
            p[size_t(i)] = {x1 + (t - half) * dx, y1 + c + dy * 0.5f};
            p[size_t(i) + 1] = {x1 + (t - half) * dx, y1 - c + dy * 0.5f};
        } else {
            p[size_t(i)] = {x1 + c, y1 + (t - half) * dy};
            p[size_t(i) + 1] = {x1 - c, y1 + (t - half) * dy};
        }
        p[size_t(i) + 2] = {x1 + dx * t, y1 + dy * t};
    }
    // The running sum in t may drift, so the last point is set exactly.
    p[size_t(n)] = {x2, y2};
    m_path.moveTo(p[0]);
    for (int32_t i = 1; i + 2 <= n; i += 3)
        m_path.cubicTo(p[size_t(i)], p[size_t(i) + 1], p[size_t(i) + 2]);
    changed();
    return true;
}

bool ShapePath::AppendStringToPath(float x, float y, const QString& text, const QString& fontName,
                                   float fontSize, int32_t fontStyle) {
    if (!PaintSession::token()) return false;
    begin();
    if (text.isEmpty()) {
        changed();
        return false;
    }
    QFont font;
    if (QFontDatabase::hasFamily(fontName)) {
        font.setFamily(fontName);
    } else {
        font.setFamily(QStringLiteral("serif"));
        font.setStyleHint(QFont::Serif);
    }
    // A size that is not finite counts as 1 and smaller sizes are lifted to 1, since
    // setPixelSize() needs a positive value.
    font.setPixelSize(std::max(1, int(std::lround(finite(fontSize) ? fontSize : 1))));
    // The style bits add up, so 3 is bold italic and 12 underlined and struck out.
    font.setBold(fontStyle & 1);
    font.setItalic(fontStyle & 2);
    font.setUnderline(fontStyle & 4);
    font.setStrikeOut(fontStyle & 8);
    // addText() places the baseline; adding the ascent makes y the top of the text.
    m_path.addText(QPointF(x, y + QFontMetricsF(font).ascent()), font, text);
    changed();
    return true;
}

bool ShapePath::ClosePath(bool closeAll) {
    if (!m_created) return false;
    if (!closeAll) {
        m_path.closeSubpath();
        return true;
    }
    // Every figure closed: rebuild the path figure by figure.
    QPainterPath closed;
    // A new path starts as odd-even, so the rule is copied. toSubpathPolygons() flattens curves,
    // which leaves the rebuilt path with straight segments alone.
    closed.setFillRule(m_path.fillRule());
    for (const QPolygonF& figure : m_path.toSubpathPolygons()) {
        closed.addPolygon(figure);
        closed.closeSubpath();
    }
    m_path = closed;
    return true;
}

std::optional<QRectF> ShapePath::BoundsSimple() const {
    if (!m_created) return std::nullopt;
    return m_path.boundingRect();
}

std::optional<QRectF> ShapePath::BoundsSnug() const {
    if (!m_created) return std::nullopt;
    if (m_path.elementCount() < 2) return BoundsSimple();
    // One figure through every point: figure starts become line points.
    QPainterPath one;
    for (int i = 0; i < m_path.elementCount(); ++i) {
        const QPainterPath::Element e = m_path.elementAt(i);
        if (i == 0) {
            one.moveTo(e);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < m_path.elementCount()) {
            // A cubic takes three elements, its two control points and then its end, so two more
            // are skipped here.
            one.cubicTo(e, m_path.elementAt(i + 1), m_path.elementAt(i + 2));
            i += 2;
        } else {
            one.lineTo(e);
        }
    }
    one.closeSubpath();
    return one.boundingRect();
}

bool ShapePath::MouseOverPath(float x, float y, float offsetX, float offsetY,
                              const QTransform* matrix) const {
    if (!m_created) return false;
    // The offset moves the tested point, not the path: (10, 5) with offset (3, 0) tests (13, 5)
    // against the mapped path.
    const QPointF point(double(x) + offsetX, double(y) + offsetY);
    if (!std::isfinite(point.x()) || !std::isfinite(point.y())) return false;
    return matrix ? matrix->map(m_path).contains(point) : m_path.contains(point);
}

QRegion ShapePath::ConvertPathToRegion(float offsetX, float offsetY,
                                       const QTransform* matrix) const {
    if (!m_created) return {};
    QTransform t = matrix ? *matrix : QTransform();
    // An offset counts once either part rounds to a non-zero whole number, and then both are
    // applied unrounded: (0.4, 0.4) does nothing, (0.6, 0.4) shifts by exactly that.
    if (std::lrint(offsetX) != 0 || std::lrint(offsetY) != 0)
        t *= QTransform::fromTranslate(offsetX, offsetY);
    QRegion region;
    // toFillPolygons() joins figures with overlapping bounds into one polygon, so holes survive
    // the union; toPolygon() rounds corners to whole pixels.
    for (const QPolygonF& figure : t.map(m_path).toFillPolygons())
        region = region.united(QRegion(figure.toPolygon(), m_path.fillRule()));
    return region;
}

bool ShapePath::Render(QPainter& painter, const QPen* pen, const QBrush* brush, float offsetX,
                       float offsetY, float width, float height, const QTransform* matrix) const {
    if (!m_created || (!pen && !brush)) return false;
    QTransform t = matrix ? *matrix : QTransform();
    if (std::lrint(offsetX) != 0 || std::lrint(offsetY) != 0)
        t *= QTransform::fromTranslate(offsetX, offsetY);
    // The steps apply in the order multiplied: matrix, offset, then scale, so the offset is scaled
    // too. Bounds 50 wide drawn at width 100 turn an x offset of 10 into 20. The bounds are those
    // of the stored path, before the matrix.
    if (std::lrint(width) != 0 || std::lrint(height) != 0) {
        const QRectF bounds = m_path.boundingRect();
        // A path without extent in one direction cannot be scaled to a size.
        if (bounds.width() > 0 && bounds.height() > 0)
            t *= QTransform::fromScale(width / bounds.width(), height / bounds.height());
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Combined with the transform the painter already has, which restore() brings back for the
    // caller along with the hints.
    painter.setTransform(t, true);
    // Filling comes first so that the outline lies on top of it.
    if (brush) painter.fillPath(m_path, *brush);
    if (pen) painter.strokePath(m_path, *pen);
    painter.restore();
    return true;
}

void ShapePath::transform(const QTransform& matrix) {
    if (m_created) m_path = matrix.map(m_path);
}

} // namespace korvane
