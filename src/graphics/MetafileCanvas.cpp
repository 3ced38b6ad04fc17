/*
 * Turns drawing calls given in a metafile's logical units into QPainter calls on an image. The
 * mapping, pen, brush, font and current position sit in m_state, which saveState() and
 * restoreState() copy as a whole, and the painter receives them when something is drawn. Lines and
 * closed figures become a QPainterPath: between beginPath() and endPath() they are added to
 * m_path, otherwise drawPath() paints them at once. A path ended by endPath() waits in
 * m_closedPath until a fill or stroke uses it up. Painting first passes a check of reach and of
 * the remaining m_budget, so that a hostile or broken picture costs bounded work.
 */
#include "graphics/MetafileCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// Device coordinates beyond this many pixels from the picture are not drawn: such a drawing
// lies far outside the picture, and the painter's rasteriser is not asked to clip it.
constexpr double kFarAway = 1.0e7;
// Saves beyond this depth are ignored, which bounds the memory the stack of states can take.
constexpr int kMaxSavedStates = 1024;
constexpr int kMaxTableSize = 65536;
// Longer text is cut to this many QChar units before it is measured and drawn.
constexpr int kMaxTextLength = 4096;
// What one piece of text costs besides the pixels it covers: finding its font.
constexpr int64_t kTextWork = 4096;

// Products of finite transforms can still overflow, so the combined transform is tested again
// before drawing, not just its parts when they are set.
bool finite(const QTransform& t) {
    for (const double v :
         {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        if (!std::isfinite(v)) return false;
    return true;
}

// The right and bottom edges are sums of position and size, so they can overflow to infinity even
// where both parts are finite; hence all four edges are tested.
bool withinReach(const QRectF& r) {
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom()) && std::abs(r.left()) < kFarAway &&
           std::abs(r.right()) < kFarAway && std::abs(r.top()) < kFarAway &&
           std::abs(r.bottom()) < kFarAway;
}

// How much a transform stretches lengths, on average over both directions.
double scaleOf(const QTransform& t) {
    // The square root of the determinant's size: scaling by 2 across and 8 down gives 4.
    // Translation has no part in it, and mirroring does not make it negative.
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Raster operations not listed here are painted as a plain copy over the destination.
QPainter::CompositionMode compositionOf(uint32_t rop) {
    switch (rop) {
    case 0x008800C6: // source and destination
        return QPainter::RasterOp_SourceAndDestination;
    case 0x00EE0086: // source or destination
        return QPainter::RasterOp_SourceOrDestination;
    case 0x00660046: // source xor destination
        return QPainter::RasterOp_SourceXorDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// The last pattern stands for 5 and also for any number out of range, so a brush with an odd hatch
// still paints.
Qt::BrushStyle hatchOf(int hatch) {
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;
    case 3:
        return Qt::BDiagPattern;
    case 4:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

} // namespace

// The painter stays open on the image until the destructor, so the image must outlive the canvas.
MetafileCanvas::MetafileCanvas(QImage& target, int64_t budget)
    : m_target(target), m_painter(&target), m_budget(budget) {
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

MetafileCanvas::~MetafileCanvas() {
    m_painter.end();
}

// Stored unchecked: charge() and text() test the combined transform before they draw with it.
void MetafileCanvas::setDeviceToTarget(const QTransform& transform) {
    m_deviceToTarget = transform;
}

// Values that are not finite and positive are ignored and the earlier ones stay, since zero or
// infinity would spoil the metric map modes in transform().
void MetafileCanvas::setDeviceUnitsPerMillimetre(double x, double y) {
    if (std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0) {
        m_unitsPerMmX = x;
        m_unitsPerMmY = y;
    }
}

// An unknown mode leaves the current one in force. transform() relies on this range when it uses
// the mode as a table index.
void MetafileCanvas::setMapMode(int mode) {
    if (mode >= Text && mode <= Anisotropic) m_state.mapMode = mode;
}

void MetafileCanvas::setWindowOrigin(QPointF origin) {
    m_state.windowOrigin = origin;
}

// The window extent is a divisor in transform(), so zero in either direction is refused. Negative
// extents are kept: they mirror the axis.
void MetafileCanvas::setWindowExtent(QSizeF extent) {
    if (extent.width() != 0 && extent.height() != 0) m_state.windowExtent = extent;
}

void MetafileCanvas::setViewportOrigin(QPointF origin) {
    m_state.viewportOrigin = origin;
}

// A zero extent would flatten everything to a line or a point, so the previous one stays. A
// negative one mirrors.
void MetafileCanvas::setViewportExtent(QSizeF extent) {
    if (extent.width() != 0 && extent.height() != 0) m_state.viewportExtent = extent;
}

void MetafileCanvas::offsetWindowOrigin(QPointF by) {
    m_state.windowOrigin += by;
}

void MetafileCanvas::setWorldTransform(const QTransform& transform) {
    if (finite(transform)) m_state.world = transform;
}

// Mode 1 resets, 2 applies the new transform before the current one, 3 applies it after, and 4
// replaces. In Qt's products the left operand acts first, so swapping the operands would swap
// modes 2 and 3.
void MetafileCanvas::modifyWorldTransform(const QTransform& transform, int mode) {
    if (!finite(transform)) return;
    switch (mode) {
    case 1:
        m_state.world = QTransform();
        return;
    case 2:
        m_state.world = transform * m_state.world;
        return;
    case 3:
        m_state.world = m_state.world * transform;
        return;
    case 4:
        m_state.world = transform;
        return;
    default:
        return;
    }
}

// Builds the way from logical units to target pixels afresh on each call, so setters need not
// invalidate anything. With window origin 10, window extent 100, viewport origin 0 and viewport
// extent 200, a logical x of 60 becomes (60 - 10) * 2 = 100 in device units.
QTransform MetafileCanvas::transform() const {
    const State& s = m_state;
    double sx = 1;
    double sy = 1;
    switch (s.mapMode) {
    case Isotropic:
    case Anisotropic: {
        sx = s.viewportExtent.width() / s.windowExtent.width();
        sy = s.viewportExtent.height() / s.windowExtent.height();
        // Both axes take the smaller scale so that shapes keep their proportions, while each keeps
        // its own sign: 2 and -3 become 2 and -2.
        if (s.mapMode == Isotropic) {
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    }
    case LoMetric:
    case HiMetric:
    case LoEnglish:
    case HiEnglish:
    case Twips: {
        // Millimetres per logical unit, indexed by mode, so the order must match the enumerators
        // from LoMetric to Twips. At 10 device units per millimetre, LoMetric gives 0.1 * 10 = 1
        // device unit per logical unit.
        static constexpr double kMillimetres[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
        const double mm = kMillimetres[s.mapMode - LoMetric];
        sx = mm * m_unitsPerMmX;
        sy = -mm * m_unitsPerMmY; // these modes count y upwards
        break;
    }
    default:
        break;
    }
    // QTransform puts each new step before the earlier ones, so a point first loses the window
    // origin, is then scaled, and last gains the viewport origin.
    QTransform page;
    page.translate(s.viewportOrigin.x(), s.viewportOrigin.y());
    page.scale(sx, sy);
    page.translate(-s.windowOrigin.x(), -s.windowOrigin.y());
    return s.world * page * m_deviceToTarget;
}

// Must be called before painting; on false the caller draws nothing and the budget is unchanged.
// The cost is the visible area in pixels plus the points plus one, so drawings that miss the
// picture still cost something. A drawing may take the budget below zero and is still painted; the
// next one is refused. An unscaled 100 by 50 rectangle well inside the picture, with 4 points and
// no pen, costs 104 * 54 + 4 + 1 = 5621.
bool MetafileCanvas::charge(const QRectF& logicalBounds, int64_t points, double penWidth) {
    if (m_budget <= 0) return false;
    const QTransform t = transform();
    if (!finite(t)) return false;
    // The two extra pixels allow for one-pixel lines and softened edges, whose width does not
    // follow the transform.
    const double pad = std::abs(penWidth) * scaleOf(t) + 2;
    const QRectF device = t.mapRect(logicalBounds).adjusted(-pad, -pad, pad, pad);
    if (!withinReach(device)) return false;
    const QRectF covered = device.intersected(QRectF(m_target.rect()));
    m_budget -= int64_t(covered.width() * covered.height()) + points + 1;
    return true;
}

// Splits the style number: the lowest four bits choose the dashes, 0x0F00 the line ends and 0xF000
// the joins. The painter's transform scales the width, so it is set in logical units.
void MetafileCanvas::applyPen() {
    const Pen& p = m_state.pen;
    const int style = p.style & 0x0F;
    if (style == 5) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(p.colour);
    const double scale = scaleOf(transform());
    const double limit = 4.0 * std::max(m_target.width(), m_target.height());
    // A cosmetic pen stays one pixel wide under any transform. Taking this branch for a scale of
    // zero also protects the division below.
    if (p.width <= 0 || !std::isfinite(p.width) || scale <= 0) {
        pen.setCosmetic(true);
        pen.setWidthF(1);
    } else {
        // Caps the line at four times the picture's longer side. For a 100 by 50 picture that is
        // 400 pixels, so at scale 2 the width is held to 200 logical units.
        pen.setWidthF(std::min(p.width, limit / scale));
        const int cap = p.style & 0x0F00;
        pen.setCapStyle(cap == 0x100 ? Qt::SquareCap : cap == 0x200 ? Qt::FlatCap : Qt::RoundCap);
        const int join = p.style & 0xF000;
        pen.setJoinStyle(join == 0x1000   ? Qt::BevelJoin
                         : join == 0x2000 ? Qt::MiterJoin
                                          : Qt::RoundJoin);
    }
    // A style not listed stays solid, which is QPen's default.
    switch (style) {
    case 1:
        pen.setStyle(Qt::DashLine);
        break;
    case 2:
    case 8:
        pen.setStyle(Qt::DotLine);
        break;
    case 3:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        break;
    }
    m_painter.setPen(pen);
}

// Style 0 is a solid colour, 2 a hatch and 3 a pattern; others leave figures unfilled. A pattern
// brush without an image paints grey, so that the figure still shows.
void MetafileCanvas::applyBrush() {
    const Brush& b = m_state.brush;
    switch (b.style) {
    case 0:
        m_painter.setBrush(b.colour);
        return;
    case 2:
        m_painter.setBrush(QBrush(b.colour, hatchOf(b.hatch)));
        return;
    case 3:
        if (!b.pattern.isNull())
            m_painter.setBrush(QBrush(b.pattern));
        else
            m_painter.setBrush(Qt::gray);
        return;
    default:
        m_painter.setBrush(Qt::NoBrush);
        return;
    }
}

// The common end of the line and figure methods. The charge comes first, so a refused drawing
// leaves the painter untouched. Transform, pen and brush are then all set again, because text(),
// image() and earlier drawings leave their own settings behind.
void MetafileCanvas::drawPath(const QPainterPath& path, bool fill, bool stroke) {
    const double penWidth = stroke ? m_state.pen.width : 0;
    if (!charge(path.boundingRect(), path.elementCount(), penWidth)) return;
    QPainterPath filled = path;
    filled.setFillRule(m_state.winding ? Qt::WindingFill : Qt::OddEvenFill);
    m_painter.setTransform(transform());
    if (stroke) {
        applyPen();
        // A pattern along a line far longer than the picture is drawn solid: its dashes
        // would cost far more than they show.
        const QRectF device = transform().mapRect(path.boundingRect());
        // For a 200 by 100 picture the bound is 1200 pixels of width and height added together.
        const double reach = 4.0 * (m_target.width() + m_target.height());
        if (device.width() + device.height() > reach) {
            QPen pen = m_painter.pen();
            // An invisible pen must stay invisible; making it solid would bring out an outline
            // nobody selected.
            if (pen.style() != Qt::NoPen) pen.setStyle(Qt::SolidLine);
            m_painter.setPen(pen);
        }
    } else {
        m_painter.setPen(Qt::NoPen);
    }
    if (fill)
        applyBrush();
    else
        m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(filled);
}

// A closed figure: recorded into an open path, else filled and outlined.
void MetafileCanvas::shape(const QPainterPath& path, bool fill) {
    // Recording costs no budget; the path is charged when it is filled or stroked.
    if (m_path) {
        m_path->addPath(path);
        return;
    }
    drawPath(path, fill, true);
}

// Drops all objects and starts with empty slots. Pens, brushes and fonts already selected live on
// as copies in m_state.
void MetafileCanvas::setTableSize(int size) {
    m_objects.assign(size_t(std::clamp(size, 0, kMaxTableSize)), Object{});
}

// Gives the lowest empty slot, or -1 when the table is full or has no slots. putObject() ignores
// -1, so the result can be passed on unchecked.
int MetafileCanvas::firstFreeSlot() const {
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].kind == Object::None) return int(i);
    return -1;
}

void MetafileCanvas::putObject(int index, const Object& object) {
    if (index >= 0 && size_t(index) < m_objects.size()) m_objects[size_t(index)] = object;
}

// Copies the object into the state, so deleting or replacing the slot later does not change what
// is selected. An empty slot or an index out of range keeps the current selection.
void MetafileCanvas::selectObject(int index) {
    if (index < 0 || size_t(index) >= m_objects.size()) return;
    const Object& o = m_objects[size_t(index)];
    switch (o.kind) {
    case Object::PenObject:
        m_state.pen = o.pen;
        return;
    case Object::BrushObject:
        m_state.brush = o.brush;
        return;
    case Object::FontObject:
        m_state.font = o.font;
        return;
    default:
        return;
    }
}

void MetafileCanvas::deleteObject(int index) {
    if (index >= 0 && size_t(index) < m_objects.size()) m_objects[size_t(index)] = Object{};
}

// 0 to 4 are solid brushes from white to black, 5 is the empty brush, 6 and 7 are white and black
// pens, 8 is no pen, and 10 to 17 all give the default font. Pen width 0 makes applyPen() choose a
// one-pixel line. Other numbers are ignored.
void MetafileCanvas::selectStockObject(int stock) {
    static const QColor kBrushes[] = {Qt::white, QColor(0xC0, 0xC0, 0xC0), QColor(0x80, 0x80, 0x80),
                                      QColor(0x40, 0x40, 0x40), Qt::black};
    if (stock >= 0 && stock <= 4) {
        m_state.brush = Brush{0, kBrushes[stock], 0, {}};
    } else if (stock == 5) {
        m_state.brush = Brush{1, Qt::white, 0, {}};
    } else if (stock == 6 || stock == 7) {
        m_state.pen = Pen{0, 0, stock == 6 ? QColor(Qt::white) : QColor(Qt::black)};
    } else if (stock == 8) {
        m_state.pen = Pen{5, 0, Qt::black};
    } else if (stock >= 10 && stock <= 17) {
        m_state.font = Font{};
    }
}

void MetafileCanvas::saveState() {
    if (int(m_saved.size()) < kMaxSavedStates) m_saved.push_back(m_state);
}

// A negative number counts back from the latest save, a positive one counts from the first, and
// zero or a number out of range does nothing. With three states saved, -1 restores the third and
// leaves two; -3 and 1 both restore the first and leave none. The restored state and those saved
// after it are dropped.
void MetafileCanvas::restoreState(int relative) {
    if (relative < 0) {
        // Widened before the sign changes, because the lowest int has no positive counterpart.
        const size_t back = size_t(-int64_t(relative));
        if (back > m_saved.size()) return;
        m_state = m_saved[m_saved.size() - back];
        m_saved.resize(m_saved.size() - back);
    } else if (relative > 0 && size_t(relative) <= m_saved.size()) {
        m_state = m_saved[size_t(relative) - 1];
        m_saved.resize(size_t(relative) - 1);
    }
}

void MetafileCanvas::moveTo(QPointF p) {
    m_state.position = p;
    if (m_path) m_path->moveTo(p);
}

// Draws at once or adds to the open path, and moves the current position either way.
void MetafileCanvas::lineTo(QPointF p) {
    if (m_path) {
        // Without this, an empty QPainterPath would start its line at (0, 0) instead of at the
        // current position.
        if (m_path->elementCount() == 0) m_path->moveTo(m_state.position);
        m_path->lineTo(p);
    } else {
        QPainterPath line(m_state.position);
        line.lineTo(p);
        drawPath(line, false, true);
    }
    m_state.position = p;
}

// Uses its own points alone: the current position is neither read nor moved, unlike in
// polylineTo().
void MetafileCanvas::polyline(const QPolygonF& points) {
    if (points.size() < 2) return;
    QPainterPath line;
    line.addPolygon(points);
    if (m_path)
        m_path->addPath(line);
    else
        drawPath(line, false, true);
}

// Joins the points to the current position and draws them as one path, so the charge is made once
// and dashes run on through the corners. The last point becomes the current position.
void MetafileCanvas::polylineTo(const QPolygonF& points) {
    if (points.isEmpty()) return;
    if (m_path) {
        if (m_path->elementCount() == 0) m_path->moveTo(m_state.position);
        for (const QPointF& p : points)
            m_path->lineTo(p);
    } else {
        QPainterPath line(m_state.position);
        for (const QPointF& p : points)
            line.lineTo(p);
        drawPath(line, false, true);
    }
    m_state.position = points.back();
}

void MetafileCanvas::polygon(const QPolygonF& points) {
    if (points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    shape(path, true);
}

// All polygons go into one path so that the fill rule works across them: under the odd-even rule,
// one lying inside another becomes a hole. Drawn separately they would paint over each other.
void MetafileCanvas::polyPolygon(const std::vector<QPolygonF>& polygons) {
    QPainterPath path;
    for (const QPolygonF& points : polygons) {
        if (points.size() < 2) continue;
        path.addPolygon(points);
        path.closeSubpath();
    }
    if (!path.isEmpty()) shape(path, true);
}

void MetafileCanvas::polyPolyline(const std::vector<QPolygonF>& lines) {
    QPainterPath path;
    for (const QPolygonF& points : lines)
        if (points.size() >= 2) path.addPolygon(points);
    if (path.isEmpty()) return;
    if (m_path)
        m_path->addPath(path);
    else
        drawPath(path, false, true);
}

// One starting point, then three points per curve. Points that do not make up a full three are
// ignored: of 8 points, 7 are used for two curves.
void MetafileCanvas::bezier(const QPolygonF& points) {
    if (points.size() < 4) return;
    QPainterPath path(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (m_path)
        m_path->addPath(path);
    else
        drawPath(path, false, true);
}

// Like bezier(), but the current position is the starting point, so three points are enough for a
// curve.
void MetafileCanvas::bezierTo(const QPolygonF& points) {
    if (points.size() < 3) return;
    QPainterPath own(m_state.position);
    // Drawing goes straight into the open path if there is one, else into a path of its own that
    // is painted below.
    QPainterPath& path = m_path ? *m_path : own;
    if (path.elementCount() == 0) path.moveTo(m_state.position);
    for (qsizetype i = 0; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    if (!m_path) drawPath(own, false, true);
    // The end of the last complete curve: with 8 points two curves are drawn, and the position
    // becomes points[5].
    m_state.position = points[(points.size() / 3) * 3 - 1];
}

void MetafileCanvas::rectangle(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect.normalized());
    shape(path, true);
}

// The corner size is the full width and height of the corner's ellipse, while Qt wants radii: 20
// by 10 gives 10 and 5.
void MetafileCanvas::roundRectangle(const QRectF& rect, QSizeF corner) {
    QPainterPath path;
    path.addRoundedRect(rect.normalized(), std::abs(corner.width()) / 2,
                        std::abs(corner.height()) / 2);
    shape(path, true);
}

void MetafileCanvas::ellipse(const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect.normalized());
    shape(path, true);
}

// Kind 0 is an open arc, 1 is closed by a straight chord, and 2 is a pie slice through the centre.
// The start and end points need not lie on the ellipse; they only give directions from its centre.
void MetafileCanvas::arc(const QRectF& bounds, QPointF start, QPointF end, int kind) {
    const QRectF rect = bounds.normalized();
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QPointF c = rect.center();
    // Dividing by the size gives the angle on the circle before it is stretched into the ellipse,
    // which is what arcTo() expects. In a 200 by 100 box, a point 100 right of and 50 above the
    // centre gives 45 degrees, not 26.6. The minus sign is there because y grows downwards while
    // Qt's angles run anticlockwise.
    const auto angleOf = [&](QPointF p) {
        return std::atan2(-(p.y() - c.y()) / rect.height(), (p.x() - c.x()) / rect.width()) * 180 /
               M_PI;
    };
    const double from = angleOf(start);
    // Adding 720 keeps the value positive for fmod: from 170 to -170 gives 380, hence a sweep of
    // 20. Equal directions mean the full ellipse, not an empty arc.
    double sweep = std::fmod(angleOf(end) - from + 720, 360);
    if (sweep == 0) sweep = 360;
    // The arc runs anticlockwise on the device; a mapping that mirrors turns it round.
    const QTransform t = transform();
    // Takes the other way round between the same two points: a sweep of 90 becomes -270. A full
    // turn stays full, since subtracting 360 would leave nothing.
    if (t.m11() * t.m22() - t.m12() * t.m21() < 0) sweep = sweep == 360 ? -360 : sweep - 360;
    if (!std::isfinite(from) || !std::isfinite(sweep)) return;
    QPainterPath path;
    if (kind == 2) {
        path.moveTo(c);
        path.arcTo(rect, from, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(rect, from);
        path.arcTo(rect, from, sweep);
        if (kind == 1) path.closeSubpath();
    }
    // An open arc has no inside, so it is stroked and never filled; the closed kinds go through
    // shape().
    if (kind == 0) {
        if (m_path)
            m_path->addPath(path);
        else
            drawPath(path, false, true);
    } else {
        shape(path, true);
    }
}

void MetafileCanvas::text(QPointF at, const QString& text,
                          const std::optional<QRectF>& opaqueRect) {
    const QTransform t = transform();
    if (!finite(t)) return;
    if (opaqueRect && charge(*opaqueRect, 4, 0)) {
        m_painter.setTransform(t);
        m_painter.fillRect(opaqueRect->normalized(), m_state.backgroundColour);
    }
    // Fonts need the application's font database; without one, text is passed over.
    if (text.isEmpty() || m_path ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    const QString shown = text.left(kMaxTextLength);
    const Font& f = m_state.font;
    // Measures a mapped vertical line instead of reading one matrix element, so the size stays
    // right under rotation, and translation cancels out.
    const double height =
        QLineF(t.map(QPointF(0, 0)), t.map(QPointF(0, std::abs(f.height)))).length();
    // Height 0 asks for a default size, taken as 12 device units.
    const double size = f.height == 0 ? 12 * scaleOf(m_deviceToTarget) : height;
    if (!std::isfinite(size) || size > 4.0 * std::max(m_target.width(), m_target.height())) return;
    QFont font(f.face.isEmpty() ? QStringLiteral("Sans Serif") : f.face);
    font.setPixelSize(std::max(1, int(size)));
    // Rounds to the nearest hundred within 100 to 900: 449 gives 400, 450 gives 500 and 0 gives
    // 100. The inner clamp keeps the addition from overflowing.
    font.setWeight(
        QFont::Weight(std::clamp((std::clamp(f.weight, 0, 1000) + 50) / 100 * 100, 100, 900)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    // With the lowest alignment bit set, the text starts at the current position and the given
    // point is ignored.
    const QPointF origin = t.map((m_state.textAlign & 1) ? m_state.position : at);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(shown);
    // Reaches a full width and height to both sides of the origin, because the alignment is
    // applied later: whichever is chosen, unturned text falls inside.
    const QRectF area(origin.x() - width, origin.y() - metrics.height(), 2 * width,
                      2 * metrics.height());
    if (!withinReach(area) || m_budget <= 0) return;
    const QRectF covered = area.intersected(QRectF(m_target.rect()));
    m_budget -= int64_t(covered.width() * covered.height()) + shown.size() + kTextWork;

    double dx = 0;
    // 2 aligns the right edge with the origin and 6 the centre; otherwise the text starts there.
    switch (m_state.textAlign & 6) {
    case 2:
        dx = -width;
        break;
    case 6:
        dx = -width / 2;
        break;
    default:
        break;
    }
    double dy = 0;
    // drawText() places the baseline, so top alignment (0) moves it down by the ascent and bottom
    // alignment (8) moves it up by the descent. With both bits set the origin is already on the
    // baseline.
    switch (m_state.textAlign & 24) {
    case 0:
        dy = metrics.ascent();
        break;
    case 8:
        dy = -metrics.descent();
        break;
    default:
        break;
    }
    // The origin and font size are already in target pixels, so the transform left by earlier
    // drawings must go, or it would be applied twice.
    m_painter.setTransform(QTransform());
    m_painter.translate(origin);
    // Escapement is in tenths of a degree anticlockwise, while QPainter turns clockwise for
    // positive angles: 900 becomes -90.
    if (std::isfinite(f.escapement) && f.escapement != 0) m_painter.rotate(-f.escapement / 10);
    if (m_state.opaqueBackground)
        m_painter.fillRect(QRectF(dx, dy - metrics.ascent(), width, metrics.height()),
                           m_state.backgroundColour);
    m_painter.setFont(font);
    m_painter.setPen(m_state.textColour);
    m_painter.drawText(QPointF(dx, dy), shown);
}

void MetafileCanvas::image(const QImage& picture, const QRectF& target, const QRectF& source,
                           uint32_t rop) {
    if (picture.isNull() || m_path) return;
    if (!charge(target.normalized(), 4, 0)) return;
    QImage shown = picture;
    QRectF from = source.normalized().intersected(QRectF(picture.rect()));
    if (from.isEmpty()) return;
    // Negative sizes ask for mirroring, and a negative size on both sides cancels out. The signs
    // are read here because normalized() removes them from the rectangles used for drawing.
    const bool mirrorX = (target.width() < 0) != (source.width() < 0);
    const bool mirrorY = (target.height() < 0) != (source.height() < 0);
    if (mirrorX || mirrorY) {
        shown = picture.mirrored(mirrorX, mirrorY);
        // The wanted part has moved within the mirrored picture: in one 100 wide, columns 10 to 40
        // are now 60 to 90.
        if (mirrorX) from.moveLeft(picture.width() - from.right());
        if (mirrorY) from.moveTop(picture.height() - from.bottom());
    }
    m_painter.setTransform(transform());
    m_painter.setCompositionMode(compositionOf(rop));
    m_painter.drawImage(target.normalized(), shown, from);
    // The other drawing methods rely on this mode without setting it, so it must be put back.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Covers the operations that need no source picture. Codes other than these three paint nothing,
// though their area has been charged.
void MetafileCanvas::patternFill(const QRectF& rect, uint32_t rop) {
    if (m_path || !charge(rect.normalized(), 4, 0)) return;
    m_painter.setTransform(transform());
    switch (rop) {
    case 0x00F00021: // the brush
        applyBrush();
        m_painter.setPen(Qt::NoPen);
        m_painter.drawRect(rect.normalized());
        return;
    case 0x00FF0062: // white
        m_painter.fillRect(rect.normalized(), Qt::white);
        return;
    case 0x00000042: // black
        m_painter.fillRect(rect.normalized(), Qt::black);
        return;
    default:
        return;
    }
}

// Starts an empty path and discards one still open. From here until endPath() or abortPath(),
// lines and figures are recorded instead of painted.
void MetafileCanvas::beginPath() {
    m_path = QPainterPath();
}

// Makes the recorded path available to the fill and stroke methods, in place of an earlier one not
// yet used.
void MetafileCanvas::endPath() {
    if (!m_path) return;
    m_closedPath = *m_path;
    m_path.reset();
}

void MetafileCanvas::abortPath() {
    m_path.reset();
    m_closedPath = QPainterPath();
}

// Adds the closing line to the open path; m_state.position stays where it was.
void MetafileCanvas::closeFigure() {
    if (m_path) m_path->closeSubpath();
}

// Ignored while a path is still being recorded. The path is used up even if drawPath() refuses it,
// so filling and then stroking needs strokeAndFillPath(), not two calls.
void MetafileCanvas::fillPath() {
    if (m_path) return;
    QPainterPath closed = m_closedPath;
    closed.closeSubpath();
    drawPath(closed, true, false);
    m_closedPath = QPainterPath();
}

// Strokes the figures as recorded, without adding a closing line as the filling methods do.
void MetafileCanvas::strokePath() {
    if (m_path) return;
    drawPath(m_closedPath, false, true);
    m_closedPath = QPainterPath();
}

// Fill and outline go through a single drawPath() call, so the path is charged once and the
// outline lies over the fill.
void MetafileCanvas::strokeAndFillPath() {
    if (m_path) return;
    QPainterPath closed = m_closedPath;
    closed.closeSubpath();
    drawPath(closed, true, true);
    m_closedPath = QPainterPath();
}

} // namespace korvane
