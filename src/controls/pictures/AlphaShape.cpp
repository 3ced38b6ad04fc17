/*
 * Turns a shape kind and its settings into a painter path, derives a brush and a pen from them,
 * and draws the three together. Property setters store a value and call rebuild, which acts at
 * once or, while redraw is suspended, gathers dirty bits for Refresh to work off. The path has to
 * come first, because gradient and texture brushes take their bounds from it and neither brush nor
 * pen is made without a path. A resize builds the path again. Mouse events are tested against that
 * path, or its cached bounds, and passed on when they miss.
 */
#include "controls/pictures/AlphaShape.h"

#include "toolkit/Twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace korvane {

namespace {

constexpr int32_t kTextureFill = 60;
// From this style up the brush depends on the bounds or outline of the path, so a new path also
// needs a new brush.
constexpr int32_t kFirstPathFill = 55;

// Rounds to the nearest integer, with halves going to the even neighbour in the default rounding
// mode: 2.5 gives 2 and 3.5 gives 4. NaN, infinity and magnitudes from 2e9 up give 0, which keeps
// the cast within int32_t.
int32_t whole(double v) {
    return std::isfinite(v) && std::abs(v) < 2e9 ? int32_t(std::nearbyint(v)) : 0;
}

} // namespace

AlphaShape::AlphaShape(QWidget* parent) : Control(parent), m_passThrough(*this) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFontName(QStringLiteral("Times New Roman"));
    setFontSize(48);
    setFontBold(true);
    // A caller that changes the path it got from the control sees it redrawn; the control's own
    // builds report their change once, at their end.
    m_path.onChanged = [this] {
        if (m_building) return;
        if (m_shapeEvents.Changed) m_shapeEvents.Changed();
        Refresh();
    };
    // The path goes first because createBorderPen returns without doing anything while there is
    // none. No brush is needed yet: fill style 0 with back style 0 means no fill.
    buildShapePath(false);
    createBorderPen(false);
}

// ---- building ----

uint32_t AlphaShape::colourWithTransparency(int32_t oleColour, int32_t transparency) const {
    // Turns percent into opacity with integer division: 0 gives 255, 100 gives 0, and 50 gives 255
    // - 127 = 128.
    return PenBrush::ConvertColorToGDIplusColor(oleColour, 255 - transparency * 255 / 100);
}

// Builds the figure from the stored settings, never from the previous path, so repeated scaling
// cannot add up. The order matters: outline, hit rectangle, auto size, path-dependent brush, then
// the Changed event. With repaint false the caller has to call update itself.
void AlphaShape::buildShapePath(bool repaint) {
    // Auto size below sets the control's width and height, which can come back here through
    // resizeEvent. The outer build is still running then and must not have its path reset.
    if (m_resizing) return;
    m_building = true;
    m_path.Reset(1);
    const double sw = width(), sh = height(), bw = m_borderWidth;
    const double w = m_sizeFixed ? m_fixedSize.width() : sw;
    const double h = m_sizeFixed ? m_fixedSize.height() : sh;
    // Auto size switches centring off: the control shrinks to the figure, so the figure has to
    // start at the corner.
    const bool centred = m_alignCenter && !m_autoSize;
    // Centres the fixed box in the control. Both operands of the division are integers, so an odd
    // pixel is dropped: 200 against 119 gives 81 / 2 = 40.
    const double offX = m_sizeFixed && centred ? whole(sw - w) / 2 : 0;
    const double offY = m_sizeFixed && centred ? whole(sh - h) / 2 : 0;
    // The largest square that leaves room for the border on both sides: a 200 x 100 box with
    // border 1 gives 98. Centred in that control it lands at x = 102 / 2 = 51 and y = 2 / 2 = 1.
    const double side = (w > h ? h : w) - 2 * bw;
    QRectF place(offX + bw, offY + bw, side, side);
    if (m_stretch)
        place = QRectF(offX + bw, offY + bw, w - 2 * bw, h - 2 * bw);
    else if (centred)
        place = QRectF(whole(sw - side) / 2, whole(sh - side) / 2, side, side);

    // Fits the figure built at the origin into the box: stretched, centred or at the corner.
    auto fit = [&](bool uniformFromBox, bool stretched) {
        const QRectF b = m_path.BoundsSimple().value_or(QRectF());
        // A figure without extent in one direction cannot be scaled to the box: it stays.
        if (!(b.width() > 0) || !(b.height() > 0)) return;
        const double sx = (w - 2 * bw) / b.width(), sy = (h - 2 * bw) / b.height();
        QTransform t;
        if (stretched) {
            // Subtracting the scaled origin puts the figure's left edge exactly on the inset. With
            // a box 100 wide, border 1 and a figure from x = 10 to 59, sx is 98 / 49 = 2 and the
            // shift is 1 - 20 = -19, so the edges land on 1 and 99.
            t = QTransform(sx, 0, 0, sy, offX + bw - b.x() * sx, offY + bw - b.y() * sy);
        } else {
            // The smaller ratio keeps the proportions and fits both directions. Text is measured
            // against the whole box, while a custom path is measured against the box less its
            // border.
            const double s =
                uniformFromBox ? std::min(w / b.width(), h / b.height()) : std::min(sx, sy);
            // Centring uses the control's size even for a fixed box, since that box is itself
            // centred in the control.
            if (centred)
                t = QTransform(s, 0, 0, s, whole(sw - b.width() * s) / 2 - b.x() * s,
                               whole(sh - b.height() * s) / 2 - b.y() * s);
            else
                t = QTransform(s, 0, 0, s, offX + bw - b.x() * s, offY + bw - b.y() * s);
        }
        m_path.transform(t);
    };

    int32_t kind = m_kind;
    // An empty text has no outline, so a rectangle stands in for it. The local kind changes but
    // m_kind stays Text, so a later setShapeText still rebuilds.
    if (kind == Text && m_text.isEmpty()) kind = Rectangle;
    switch (kind) {
    case Rectangle:
        m_path.AppendRectangleToPath(place.x(), place.y(), place.width(), place.height());
        break;
    case Ellipse:
        m_path.AppendEllipseToPath(place.x(), place.y(), place.width(), whole(place.height()));
        break;
    case RoundRectangle:
        // Both corner measures come from the shorter side, so stretching the rectangle does not
        // distort the corners. With a side of 98 each is 24.5.
        m_path.AppendRoundRectangleToPath(place.x(), place.y(), place.width(), place.height(),
                                          float(side / 4), float(side / 4));
        break;
    case Polygon: {
        // Side counts 0 to 2 are accepted by the setter but make no polygon, so they are drawn
        // with four sides.
        const int32_t n = m_polygonSides < 3 ? 4 : m_polygonSides;
        m_path.AppendPrimitivePolygonToPath(0, 0, n, whole(side), whole(side), m_polygonAngle);
        const QRectF b = m_path.BoundsSimple().value_or(QRectF());
        if (m_stretch) {
            fit(false, true);
        } else if (centred) {
            // The polygon already has its size and is only shifted. Its bounds are measured first
            // because the angle and the number of sides decide where they lie.
            m_path.transform(QTransform::fromTranslate(whole(sw - b.width()) / 2 - b.x(),
                                                       whole(sh - b.height()) / 2 - b.y()));
        } else {
            m_path.transform(QTransform::fromTranslate(offX + bw - b.x(), offY + bw - b.y()));
        }
        break;
    }
    case Text: {
        // Packs the font flags into one style word: bold and underlined gives 1 | 4 = 5.
        const int32_t style = (FontBold() ? 1 : 0) | (FontItalic() ? 2 : 0) |
                              (FontUnderline() ? 4 : 0) | (FontStrikethru() ? 8 : 0);
        m_path.AppendStringToPath(0, 0, m_text, FontName(), FontSize(), style);
        fit(true, m_stretch);
        break;
    }
    case Custom:
        if (m_hasCustom) {
            m_path.Reset(1);
            // The stored path stays unscaled and a fresh copy is fitted on each build, so a resize
            // starts from the original geometry.
            m_path.AppendPathToPath(m_custom, false);
            fit(false, m_stretch);
        }
        break;
    }
    // The rectangle is kept only for hit test style 1, so it has to follow each new path.
    if (m_hitTest == 1) m_hitRect = m_path.BoundsSnug().value_or(QRectF());
    if (m_autoSize) {
        // Stops the nested build from resizeEvent, and paintEvent too, while width and height are
        // set one after the other.
        m_resizing = true;
        QSizeF extent(side + 2 * bw, side + 2 * bw);
        if (m_sizeFixed || kind == Polygon || kind == Text || kind == Custom) {
            const QRectF b = m_path.BoundsSimple().value_or(QRectF());
            // The figure was inset by the border, so the border is added back on both sides:
            // bounds of 98 with border 1 give a control of 100.
            extent = QSizeF(b.width() + 2 * bw, b.height() + 2 * bw);
        }
        if (extent.width() >= 0 && extent.height() >= 0) {
            setWidth(float(Twips::fromPixels(extent.width())));
            setHeight(float(Twips::fromPixels(extent.height())));
        }
        m_resizing = false;
    }
    // Must come after the last transform, since these brushes are laid out on the final bounds.
    // Styles below 55 do not depend on the path and keep their brush.
    if (m_fillStyle >= kFirstPathFill) createFillBrush(false);
    // Raised while m_building is still set, so a handler that edits the path does not set off the
    // path's own change callback.
    if (m_shapeEvents.Changed) m_shapeEvents.Changed();
    m_building = false;
    if (repaint) update();
}

// Maps the fill style to a brush: 0 is the background or nothing, 1 solid, 2 to 54 hatches, 55 to
// 58 linear gradients, 59 a radial gradient, 60 the texture. The back transparency applies to both
// colours and to the texture.
void AlphaShape::createFillBrush(bool repaint) {
    if (!m_path.hasPath()) return;
    const uint32_t c1 = colourWithTransparency(m_fillColor, m_backTransparency);
    const uint32_t c2 = colourWithTransparency(m_backColor, m_backTransparency);
    const QRectF b = m_path.BoundsSimple().value_or(QRectF());
    // Recolours an existing solid brush in place and creates one only when the current brush is of
    // another type.
    auto solid = [this](uint32_t colour) {
        if (m_penBrush.BrushType() == PenBrush::Solid)
            m_penBrush.SetBrushColors(colour, 0xFF000000);
        else
            m_penBrush.CreateSolidBrush(colour);
    };
    if (m_fillStyle == 0) {
        if (m_backStyle == 1)
            solid(c2);
        else
            m_penBrush.DestroyBrush();
    } else if (m_fillStyle == 1) {
        solid(c1);
    } else if (m_fillStyle < kFirstPathFill) {
        // Hatch numbers start at 0, so style 7 selects hatch 5. The gradients below are shifted in
        // the same way: style 56 is gradient mode 1.
        m_penBrush.CreateHatchBrush(m_fillStyle - 2, c1, c2);
    } else if (m_fillStyle < 59) {
        m_penBrush.CreateGradientBrushRect(b, c1, c2, m_fillStyle - kFirstPathFill, 0);
    } else if (m_fillStyle == 59) {
        if (m_kind == Text)
            m_penBrush.CreateGradientRadialRect(b, b.center(), c1, c2, 0);
        else
            m_penBrush.CreateGradientRadialPath(m_path.path(), b.center(), c1, c2, 0);
    } else {
        const QImage picture = m_texture.image();
        m_penBrush.DestroyBrush();
        // Mode 5 stretches the picture over the figure. The brush is created with wrap mode 4 and
        // the stretching is done by the transform below.
        const int32_t wrap = m_textureMode == 5 ? 4 : m_textureMode;
        if (!picture.isNull() &&
            m_penBrush.CreateTextureBrush(picture, wrap, float(100 - m_backTransparency) / 100)) {
            QTransform t;
            // A picture 50 wide on bounds 200 wide is scaled by 4 and moved to their corner. The
            // other modes only move it there, so tiling starts at the figure and not at the
            // control's origin.
            if (m_textureMode == 5)
                t = QTransform(b.width() / picture.width(), 0, 0, b.height() / picture.height(),
                               b.x(), b.y());
            else if (whole(b.x()) != 0 || whole(b.y()) != 0)
                t = QTransform::fromTranslate(b.x(), b.y());
            m_penBrush.SetTextureBrushTransformation(&t);
        } else {
            // A picture no brush can be made of is dropped, so no later build tries it again.
            m_texture = Picture();
        }
    }
    if (repaint) update();
}

void AlphaShape::createBorderPen(bool repaint) {
    if (!m_path.hasPath()) return;
    // Width 0 or style 0 means no outline. Border styles 1 to 5 become pen styles 0 to 4.
    if (m_borderWidth < 1 || m_borderStyle < 1) {
        m_penBrush.DestroyPen();
    } else {
        const uint32_t colour = colourWithTransparency(m_borderColor, m_borderTransparency);
        if (m_penBrush.pen()) {
            m_penBrush.SetPenColor(colour);
            m_penBrush.SetPenStyle(m_borderStyle - 1);
            m_penBrush.SetPenWidth(float(m_borderWidth));
        } else {
            m_penBrush.CreatePen(m_borderWidth, m_borderStyle - 1, colour);
        }
    }
    if (repaint) update();
}

// Runs the parts in the order of their dependence, path before fill, and asks for a single repaint
// at the end. While suspended it only adds to m_dirty, so many property changes cost one rebuild.
void AlphaShape::rebuild(int parts) {
    if (m_suspended) {
        m_dirty |= parts;
        return;
    }
    if (parts & ShapeDirty) buildShapePath(false);
    if (parts & FillDirty) createFillBrush(false);
    if (parts & BorderDirty) createBorderPen(false);
    update();
}

// Works off the marks gathered while suspended and also ends the suspension, even when called
// directly. The old brush is destroyed first, so a solid fill is created anew and not just
// recoloured.
void AlphaShape::Refresh() {
    if (m_dirty & ShapeDirty) buildShapePath(false);
    if (m_dirty & FillDirty) {
        m_penBrush.DestroyBrush();
        createFillBrush(false);
    }
    if (m_dirty & BorderDirty) createBorderPen(false);
    m_dirty = 0;
    m_suspended = false;
    update();
}

// Suspending holds back rebuilds, not painting: paint events go on drawing the last built path,
// brush and pen.
void AlphaShape::setSetRedraw(bool on) {
    if (on)
        Refresh();
    else
        m_suspended = true;
}

// ---- properties ----

bool AlphaShape::setShape(int32_t kind) {
    // Shape() reports -1 for a custom path, so setting -1 then succeeds without a change. Custom
    // itself is rejected below, since that kind needs a path from setShapeObject.
    if (kind == Shape()) return true;
    if (kind < 0 || kind > Text) return false;
    m_hasCustom = false;
    m_custom = QPainterPath();
    m_kind = kind;
    rebuild(ShapeDirty);
    return true;
}

bool AlphaShape::setShapeObject(const QPainterPath& path) {
    // A path without elements has nothing to fit or draw, so it is refused and the current shape
    // stays.
    if (path.elementCount() == 0) return false;
    m_kind = Custom;
    m_custom = path;
    m_hasCustom = true;
    if (m_suspended) {
        m_dirty |= ShapeDirty | FillDirty;
        return true;
    }
    buildShapePath(false);
    if (m_fillStyle >= kFirstPathFill)
        createFillBrush(true);
    else
        update();
    return true;
}

void AlphaShape::setShapeText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    // The text is kept for other kinds too and takes effect once the kind becomes Text.
    if (m_kind == Text) rebuild(ShapeDirty);
}

bool AlphaShape::setFillStyle(int32_t style) {
    if (style == m_fillStyle) return true;
    if (style < 0 || style > kTextureFill) return false;
    m_fillStyle = style;
    rebuild(FillDirty);
    return true;
}

void AlphaShape::setFillColor(int32_t colour) {
    if (colour == m_fillColor) return;
    m_fillColor = colour;
    // A texture fill uses neither colour, so nothing is rebuilt. The stored colour is picked up
    // when another style creates its brush.
    if (m_fillStyle < kTextureFill) rebuild(FillDirty);
}

void AlphaShape::setBackColor(int32_t colour) {
    if (colour == m_backColor) return;
    m_backColor = colour;
    if (m_fillStyle < kTextureFill) rebuild(FillDirty);
}

void AlphaShape::setBackStyle(int32_t style) {
    // Any value other than 1 counts as 0, which is why this setter has no failure result.
    style = style == 1 ? 1 : 0;
    if (style == m_backStyle) return;
    m_backStyle = style;
    if (m_fillStyle < kTextureFill) rebuild(FillDirty);
}

bool AlphaShape::setBackTransparency(int32_t percent) {
    if (percent == m_backTransparency) return true;
    if (percent < 0 || percent > 100) return false;
    m_backTransparency = percent;
    // Dropping the brush forces a new one in place of a recoloured one. While suspended the old
    // brush has to stay, because paint events still use it; Refresh drops it later.
    if (!m_suspended) m_penBrush.DestroyBrush();
    rebuild(FillDirty);
    return true;
}

void AlphaShape::setBorderColor(int32_t colour) {
    if (colour == m_borderColor) return;
    m_borderColor = colour;
    rebuild(BorderDirty);
}

bool AlphaShape::setBorderStyle(int32_t style) {
    if (style == m_borderStyle) return true;
    if (style < 0 || style > 5) return false;
    m_borderStyle = style;
    rebuild(BorderDirty);
    return true;
}

bool AlphaShape::setBorderWidth(int32_t width) {
    if (width == m_borderWidth) return true;
    if (width < 0 || width > 15) return false;
    m_borderWidth = width;
    // The border insets the figure, so the path changes along with the pen: in a 100 pixel box,
    // going from width 1 to 5 shrinks the side from 98 to 90.
    rebuild(BorderDirty | ShapeDirty);
    return true;
}

bool AlphaShape::setBorderTransparency(int32_t percent) {
    if (percent == m_borderTransparency) return true;
    if (percent < 0 || percent > 100) return false;
    m_borderTransparency = percent;
    rebuild(BorderDirty);
    return true;
}

bool AlphaShape::setPolygonSides(int32_t sides) {
    if (sides == m_polygonSides) return true;
    if (sides < 0 || sides > 360) return false;
    m_polygonSides = sides;
    if (m_kind == Polygon) rebuild(ShapeDirty);
    return true;
}

void AlphaShape::setPolygonAngle(float degrees) {
    if (degrees == m_polygonAngle || !std::isfinite(degrees)) return;
    m_polygonAngle = degrees;
    if (m_kind == Polygon) rebuild(ShapeDirty);
}

bool AlphaShape::setHitTest(int32_t style) {
    if (style == m_hitTest) return true;
    if (style < 0 || style > 1) return false;
    m_hitTest = style;
    // Builds keep the rectangle up to date only in style 1, so switching to that style has to
    // compute it here.
    if (style == 1) m_hitRect = m_path.BoundsSnug().value_or(QRectF());
    return true;
}

void AlphaShape::setStretch(bool on) {
    if (on == m_stretch) return;
    m_stretch = on;
    rebuild(ShapeDirty);
}

void AlphaShape::setAlignCenter(bool on) {
    if (on == m_alignCenter) return;
    m_alignCenter = on;
    rebuild(ShapeDirty);
}

void AlphaShape::setAutoSize(bool on) {
    if (on == m_autoSize) return;
    m_autoSize = on;
    if (on && m_path.hasPath()) rebuild(ShapeDirty);
}

void AlphaShape::setSizeFixed(bool on) {
    if (on == m_sizeFixed) return;
    m_sizeFixed = on;
    if (on)
        m_fixedSize = QSizeF(width() + 2 * m_borderWidth, height() + 2 * m_borderWidth);
    else
        rebuild(ShapeDirty);
}

bool AlphaShape::setTextureMode(int32_t mode) {
    if (mode == m_textureMode) return true;
    if (mode < 0 || mode > 5) return false;
    m_textureMode = mode;
    if (m_fillStyle == kTextureFill) rebuild(FillDirty);
    return true;
}

void AlphaShape::setTexture(const Picture& picture) {
    m_texture = picture;
    if (m_fillStyle != kTextureFill) return;
    if (!m_suspended) m_penBrush.DestroyBrush();
    if (m_suspended)
        m_dirty |= ShapeDirty | FillDirty;
    else
        createFillBrush(true);
}

void AlphaShape::fontChanged() {
    if (m_kind == Text) rebuild(ShapeDirty);
}

// ---- painting, hit test and mouse ----

void AlphaShape::paintEvent(QPaintEvent*) {
    // An auto size is under way and the control's width and height may not match yet.
    if (m_resizing) return;
    const QPen* ownPen = m_penBrush.pen() ? &*m_penBrush.pen() : nullptr;
    const QBrush* ownBrush = m_penBrush.brush() ? &*m_penBrush.brush() : nullptr;
    const QPen* pen = ownPen;
    const QBrush* brush = ownBrush;
    bool cancel = false;
    // The handler receives the pointers by reference, so it can swap in its own pen or brush for
    // this one drawing without touching m_penBrush.
    if (m_shapeEvents.PrePaint) m_shapeEvents.PrePaint(pen, brush, cancel);
    if (!cancel) {
        // The painter ends with this block, so a PostPaint handler can open its own on the
        // control. PostPaint runs even when the drawing was cancelled.
        QPainter painter(this);
        m_path.Render(painter, pen, brush);
    }
    if (m_shapeEvents.PostPaint)
        m_shapeEvents.PostPaint(pen == ownPen ? nullptr : pen, brush == ownBrush ? nullptr : brush);
}

// Draws the path, pen and brush as last built and raises no paint events. Changes still marked in
// m_dirty do not show.
void AlphaShape::PaintShape(QPainter& painter, float x, float y, float width, float height,
                            bool usePen, bool useBrush) {
    if (m_suspended) update();
    const QPen* pen = usePen && m_penBrush.pen() ? &*m_penBrush.pen() : nullptr;
    const QBrush* brush = useBrush && m_penBrush.brush() ? &*m_penBrush.brush() : nullptr;
    m_path.Render(painter, pen, brush, x, y, width, height);
}

int32_t AlphaShape::hitTestShape(QPointF p) const {
    // Until the control has first been shown, every point counts as inside, even when it is
    // disabled. After that a disabled control counts as outside everywhere, so its clicks pass on.
    if (!m_runMode) return 3;
    if (!isEnabled()) return 0;
    if (m_hitTest == 1) {
        const QRectF& r = m_hitRect;
        // Left and top edges belong to the rectangle, right and bottom do not: from 10 with width
        // 20, x = 10 is inside and x = 30 is outside.
        return p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() &&
                       p.y() < r.top() + r.height()
                   ? 3
                   : 0;
    }
    return m_path.MouseOverPath(float(p.x()), float(p.y())) ? 3 : 0;
}

bool AlphaShape::outside(QMouseEvent* event) const {
    return hitTestShape(event->position()) == 0;
}

void AlphaShape::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    // Does not look at m_suspended, so the path follows a new size even while redraw is suspended.
    if (m_path.hasPath()) buildShapePath(false);
}

void AlphaShape::showEvent(QShowEvent* event) {
    Control::showEvent(event);
    m_runMode = true;
}

void AlphaShape::mousePressEvent(QMouseEvent* event) {
    if (outside(event))
        m_passThrough.passOn(event);
    else
        Control::mousePressEvent(event);
}

void AlphaShape::mouseReleaseEvent(QMouseEvent* event) {
    // The release goes where its press went, not where the pointer is now: a press inside the
    // shape gets its release here even when that falls outside.
    if (m_passThrough.holdsPress())
        m_passThrough.passOn(event);
    else
        Control::mouseReleaseEvent(event);
}

void AlphaShape::mouseMoveEvent(QMouseEvent* event) {
    // A press that was passed on keeps the moves of its drag, also while the pointer crosses the
    // shape.
    if (m_passThrough.holdsPress() || outside(event))
        m_passThrough.passOn(event);
    else
        Control::mouseMoveEvent(event);
}

void AlphaShape::mouseDoubleClickEvent(QMouseEvent* event) {
    if (outside(event))
        m_passThrough.passOn(event);
    else
        Control::mouseDoubleClickEvent(event);
}

} // namespace korvane
