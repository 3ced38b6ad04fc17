/*
 * Builds a QPen and a QBrush from numeric arguments and keeps them in optionals, empty until a
 * creation passes. Arguments are checked before anything is stored, so a refused call leaves the
 * old object usable. m_kind, m_hatchStyle and m_texture remember how the brush was made;
 * SetBrushColors and SetBrushWrapMode need them to rebuild a brush whose colours or flips are
 * baked into an image. m_kind outlives DestroyBrush, so each use of it is paired with a test of
 * m_brush.
 */
#include "controls/pictures/PenBrush.h"

#include "controls/pictures/HatchPatterns.h"
#include "toolkit/OleColor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr Qt::PenStyle kDashStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine};

bool wrapValid(int32_t mode) {
    return mode >= 0 && mode <= PenBrush::kMaxWrapMode;
}

QGradient::Spread spreadOf(int32_t wrapMode) {
    if (wrapMode == 0) return QGradient::RepeatSpread;
    if (wrapMode == PenBrush::kMaxWrapMode) return QGradient::PadSpread;
    // Modes 1 to 3 share one answer: a gradient has a single axis, so flips in x and y cannot be
    // told apart.
    return QGradient::ReflectSpread;
}

// The tile of a texture for a wrap mode: flipped copies side by side where the mode flips.
QImage wrappedTile(const QImage& picture, int32_t wrapMode) {
    const bool flipX = wrapMode == 1 || wrapMode == 3;
    const bool flipY = wrapMode == 2 || wrapMode == 3;
    if (!flipX && !flipY) return picture;
    // A 10 x 6 picture gives a 20 x 6 tile in mode 1 and 20 x 12 in mode 3; repeating the tile
    // then alternates plain and mirrored copies.
    QImage tile(picture.width() * (flipX ? 2 : 1), picture.height() * (flipY ? 2 : 1),
                QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.drawImage(0, 0, picture);
    if (flipX) p.drawImage(picture.width(), 0, picture.mirrored(true, false));
    if (flipY) p.drawImage(0, picture.height(), picture.mirrored(false, true));
    if (flipX && flipY)
        p.drawImage(picture.width(), picture.height(), picture.mirrored(true, true));
    return tile;
}

} // namespace

bool PenBrush::CreatePen(int32_t width, int32_t style, uint32_t colour) {
    if (!PaintSession::token() || width == 0 || style < 0 || style > 4) return false;
    // The cast comes before abs because the lowest int32_t has no positive counterpart in 32 bits.
    QPen pen(QBrush(toQColor(colour)), std::abs(double(width)), kDashStyles[style]);
    m_pen = pen;
    return true;
}

bool PenBrush::SetPenColor(uint32_t colour) {
    if (!m_pen) return false;
    m_pen->setColor(toQColor(colour));
    return true;
}

bool PenBrush::SetPenStyle(int32_t style) {
    if (!m_pen || style < 0 || style > 4) return false;
    m_pen->setStyle(kDashStyles[style]);
    return true;
}

bool PenBrush::SetPenWidth(float width) {
    if (!m_pen || !std::isfinite(width)) return false;
    // Unlike CreatePen, this takes 0, which Qt strokes one pixel wide whatever the transform.
    m_pen->setWidthF(std::abs(double(width)));
    return true;
}

bool PenBrush::CreateSolidBrush(uint32_t colour) {
    if (!PaintSession::token()) return false;
    m_brush = QBrush(toQColor(colour));
    m_kind = Solid;
    return true;
}

bool PenBrush::CreateHatchBrush(int32_t style, uint32_t fore, uint32_t back) {
    if (!PaintSession::token() || style < 0 || style >= HatchPatterns::kCount) return false;
    // The colours are baked into the tile image; the style is kept so that SetBrushColors can draw
    // the tile again.
    m_brush = QBrush(HatchPatterns::tile(style, toQColor(fore), toQColor(back)));
    m_kind = Hatch;
    m_hatchStyle = style;
    return true;
}

// The QGradient parameter cuts a linear or radial gradient down to its base class, where Qt keeps
// the type and coordinates, so nothing is lost.
bool PenBrush::setGradient(QGradient gradient, int32_t wrapMode, BrushKind kind) {
    gradient.setSpread(spreadOf(wrapMode));
    m_brush = QBrush(gradient);
    m_kind = kind;
    return true;
}

bool PenBrush::CreateGradientBrushRect(const QRectF& box, uint32_t start, uint32_t stop,
                                       int32_t style, int32_t wrapMode) {
    // The negated comparisons also refuse a NaN side, which a test for <= 0 would let through.
    if (!PaintSession::token() || !(box.width() > 0) || !(box.height() > 0) || style < 0 ||
        style > 3 || !wrapValid(wrapMode))
        return false;
    // For a box from (0, 0) to (100, 50), style 3 runs the colours from (100, 0) to (0, 50).
    const QPointF ends[4][2] = {{box.topLeft(), box.topRight()},
                                {box.topLeft(), box.bottomLeft()},
                                {box.topLeft(), box.bottomRight()},
                                {box.topRight(), box.bottomLeft()}};
    QLinearGradient g(ends[style][0], ends[style][1]);
    g.setColorAt(0, toQColor(start));
    g.setColorAt(1, toQColor(stop));
    return setGradient(g, wrapMode, LinearGradient);
}

// The two points alone set the direction here; style is only checked for its range.
bool PenBrush::CreateGradientBrushLine(QPointF from, QPointF to, uint32_t start, uint32_t stop,
                                       int32_t style, int32_t wrapMode) {
    if (!PaintSession::token() || style < 0 || style > 3 || !wrapValid(wrapMode)) return false;
    QLinearGradient g(from, to);
    g.setColorAt(0, toQColor(start));
    g.setColorAt(1, toQColor(stop));
    return setGradient(g, wrapMode, LinearGradient);
}

bool PenBrush::CreateGradientRadialRect(const QRectF& box, QPointF centre, uint32_t start,
                                        uint32_t stop, int32_t wrapMode) {
    if (!PaintSession::token() || !(box.width() > 0) || !(box.height() > 0) || !wrapValid(wrapMode))
        return false;
    QPainterPath path;
    path.addRect(box);
    return CreateGradientRadialPath(path, centre, start, stop, wrapMode);
}

bool PenBrush::CreateGradientRadialPath(const QPainterPath& path, QPointF centre, uint32_t start,
                                        uint32_t stop, int32_t wrapMode) {
    if (!PaintSession::token() || path.isEmpty() || !wrapValid(wrapMode)) return false;
    // The colour runs from the centre to the farthest corner of the path's bounds.
    const QRectF b = path.boundingRect();
    // An 80 x 60 box with the centre in its middle gives hypot(40, 30) = 50; the floor of 1 below
    // keeps a tiny path from a near-zero radius.
    double radius = 0;
    for (QPointF corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()})
        radius = std::max(radius, std::hypot(corner.x() - centre.x(), corner.y() - centre.y()));
    QRadialGradient g(centre, std::max(radius, 1.0));
    g.setColorAt(0, toQColor(start));
    g.setColorAt(1, toQColor(stop));
    // Beyond the path the colour stays the surround colour.
    return setGradient(g, kMaxWrapMode, PathGradient);
}

bool PenBrush::CreateTextureBrush(const QImage& picture, int32_t wrapMode, float alphaFactor,
                                  std::optional<QRectF> source) {
    if (!PaintSession::token() || picture.isNull() || !wrapValid(wrapMode)) return false;
    QImage image = source ? picture.copy(source->toAlignedRect()) : picture;
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A factor that is not finite counts as 1, and the rest is clamped. Below 1 the picture is
    // drawn at that opacity on a transparent image, which scales the premultiplied colour along
    // with the alpha: 0.5 turns alpha 200 into 100.
    const float factor = std::clamp(std::isfinite(alphaFactor) ? alphaFactor : 1.0f, 0.0f, 1.0f);
    if (factor < 1) {
        QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(factor);
        p.drawImage(0, 0, image);
        p.end();
        image = faded;
    }
    // Kept faded but unflipped, so SetBrushWrapMode builds each new tile from the single picture
    // and not from one already doubled.
    m_texture = image;
    m_brush = QBrush(wrappedTile(image, wrapMode));
    m_kind = Texture;
    return true;
}

bool PenBrush::SetTextureBrushTransformation(const QTransform* matrix) {
    if (!m_brush || m_kind != Texture) return false;
    m_brush->setTransform(matrix ? *matrix : QTransform());
    return true;
}

bool PenBrush::SetBrushColors(uint32_t first, uint32_t second) {
    if (!m_brush) return false;
    switch (m_kind) {
    case Solid:
        m_brush->setColor(toQColor(first));
        return true;
    case Hatch:
        return CreateHatchBrush(m_hatchStyle, first, second);
    case PathGradient:
    case LinearGradient: {
        const QGradient* g = m_brush->gradient();
        if (!g) return false;
        // gradient() points into the current brush, so its data is copied before m_brush is
        // replaced. The new brush starts untransformed, hence the transform carried over.
        QGradient copy = *g;
        copy.setStops({{0, toQColor(first)}, {1, toQColor(second)}});
        const QTransform t = m_brush->transform();
        m_brush = QBrush(copy);
        m_brush->setTransform(t);
        return true;
    }
    default:
        return false;
    }
}

bool PenBrush::SetBrushWrapMode(int32_t wrapMode) {
    if (!m_brush || !wrapValid(wrapMode)) return false;
    if (m_kind == Texture) {
        const QTransform t = m_brush->transform();
        m_brush = QBrush(wrappedTile(m_texture, wrapMode));
        m_brush->setTransform(t);
        return true;
    }
    if (m_kind == LinearGradient || m_kind == PathGradient) {
        // A path gradient is created clamped; this call can give it another spread.
        QGradient copy = *m_brush->gradient();
        copy.setSpread(spreadOf(wrapMode));
        m_brush = QBrush(copy);
        return true;
    }
    return false;
}

uint32_t PenBrush::ConvertColorToGDIplusColor(int32_t oleColour, int32_t opacity) {
    const uint32_t rgb = uint32_t(OleColor::translate(oleColour));
    const uint32_t alpha = uint32_t(std::clamp(opacity, 0, 255));
    // The translated colour has red in its low byte, the result has blue there: 0x0080FF with
    // opacity 300 gives 0xFFFF8000.
    const uint32_t red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
    return alpha << 24 | red << 16 | green << 8 | blue;
}

} // namespace korvane
