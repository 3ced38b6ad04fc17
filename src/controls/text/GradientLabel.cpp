/*
 * Composes a label in an off-screen image and copies that image to the widget on paint. The
 * setters, a resize, a show and a font change lead to redraw, which first settles the label's
 * shape and then lays down background, gradient, caption and border in that order, each over the
 * last. The drawing steps take their size from the image, not from the widget, so the image must
 * exist before they run. The property bag methods carry the same fields to and from storage, and
 * the property table binds names to the accessors.
 */
#include "controls/text/GradientLabel.h"

#include "core/CharsetText.h"
#include "toolkit/ColourKit.h"
#include "toolkit/OleColor.h"
#include "toolkit/PropertyBag.h"
#include "toolkit/ShownText.h"
#include "toolkit/Twips.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace korvane {

namespace {

// Resolves the colour through translate before converting it, and yields the 32-bit form that the
// image's pixels and the pens take.
QRgb rgbOf(int32_t ole) {
    return OleColor::toQColor(ColourKit::translate(ole)).rgb();
}

// Lines of the move-to and line-to model: from the current point to the given one, leaving
// out the given point, which becomes the current point. Only straight horizontal and vertical
// runs are drawn by the border.
class PixelPen {
  public:
    // The image is held by reference and must outlive the pen. The starting point may lie outside
    // the image.
    PixelPen(QImage& image, int x, int y) : m_image(image), m_x(x), m_y(y) {}
    void setColour(QRgb colour) { m_colour = colour; }
    // From (0,0) to (3,0) this paints x = 0, 1 and 2, and the next line starts by painting 3. A
    // corner therefore takes the colour of the line that leaves it. Pixels outside the image are
    // skipped, which lets the border code start or stop a line one pixel beyond the edge.
    void lineTo(int x, int y) {
        const int dx = x > m_x ? 1 : x < m_x ? -1 : 0;
        const int dy = y > m_y ? 1 : y < m_y ? -1 : 0;
        int px = m_x;
        int py = m_y;
        while (px != x || py != y) {
            if (m_image.rect().contains(px, py)) m_image.setPixel(px, py, m_colour);
            if (px != x) px += dx;
            if (py != y) py += dy;
        }
        m_x = x;
        m_y = y;
    }

  private:
    QImage& m_image;
    int m_x;
    int m_y;
    QRgb m_colour = 0xFF000000;
};

} // namespace

GradientLabel::GradientLabel(QWidget* parent) : Control(parent) {}

// Rebuilds the whole image from the current fields and asks for a repaint, so callers need only
// change a field and call this.
void GradientLabel::redraw() {
    // Setting the width or height below can bring a resize event, which calls back here. The flag
    // turns that nested call away while only one of the two sizes has been exchanged.
    if (m_reshaping) return;
    const int w = width();
    const int h = height();
    // A horizontal label is never taller than wide and a vertical one never wider than tall:
    // the sizes are exchanged and the label drawn in its new shape.
    if ((m_labelType == 0 && h > w) || (m_labelType == 1 && w > h)) {
        m_reshaping = true;
        // Saved first, because after setWidth the old width could no longer be read for the
        // height.
        const float oldWidth = Width();
        setWidth(Height());
        setHeight(oldWidth);
        m_reshaping = false;
    }
    // The size is read again here, since the exchange above may have changed it and w and h still
    // hold the old one.
    m_image = QImage(qMax(0, width()), qMax(0, height()), QImage::Format_RGB32);
    // An image with no width or no height is null and has no pixels to draw on, so the drawing
    // steps are left out.
    if (m_image.isNull()) {
        update();
        return;
    }
    m_image.fill(OleColor::toQColor(int32_t(0x8000000F)));
    // The gradient covers the background, so it must come before the caption. The border comes
    // last and stays visible where the caption reaches the edge.
    drawGradient();
    drawCaption();
    drawEdges();
    update();
}

void GradientLabel::drawGradient() {
    const int w = m_image.width();
    const int h = m_image.height();
    // The colours used are translated, and a system colour is kept as the RGB value it had.
    m_colour[0] = ColourKit::translate(m_colour[0]);
    m_colour[1] = ColourKit::translate(m_colour[1]);
    if (m_gradientType == 2) {
        const QRgb c1 = rgbOf(m_colour[0]);
        const QRgb c2 = rgbOf(m_colour[1]);
        // Colours 3 and 4 are translated only in the four-corner case, so a two-colour label keeps
        // them as they were set.
        m_colour[2] = ColourKit::translate(m_colour[2]);
        m_colour[3] = ColourKit::translate(m_colour[3]);
        const QRgb c3 = rgbOf(m_colour[2]);
        const QRgb c4 = rgbOf(m_colour[3]);
        // Two triangles, (0,0)-(W,0)-(W,H) and (0,0)-(W,H)-(0,H), each interpolated linearly.
        for (int y = 0; y < h; ++y) {
            // An RGB32 image stores each pixel as one 32-bit QRgb, so a scan line can be written
            // as an array of them.
            QRgb* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            // Runs from 0 on the first row to exactly 1 on the last. An image one pixel high uses
            // 0, which avoids a division by zero.
            const double v = h > 1 ? double(y) / (h - 1) : 0;
            for (int x = 0; x < w; ++x) {
                const double u = w > 1 ? double(x) / (w - 1) : 0;
                double r, g, b;
                // The weights are never negative and add up to 1, so each channel stays within 0
                // to 255. At u = 0.75 and v = 0.25 they are 0.25, 0.5 and 0.25, so reds of 0, 200
                // and 100 give 125. On the diagonal u = v both branches give the same colour, so
                // no seam shows.
                if (u >= v) { // weights of corners 0, 1, 2
                    const double a0 = 1 - u, a1 = u - v, a2 = v;
                    r = a0 * qRed(c1) + a1 * qRed(c2) + a2 * qRed(c3);
                    g = a0 * qGreen(c1) + a1 * qGreen(c2) + a2 * qGreen(c3);
                    b = a0 * qBlue(c1) + a1 * qBlue(c2) + a2 * qBlue(c3);
                } else { // corners 0, 2, 3
                    // Mirrors the other triangle: at u = 0.25 and v = 0.75 the weights are 0.25
                    // for corner 0, 0.25 for corner 2 and 0.5 for corner 3.
                    const double a0 = 1 - v, a2 = u, a3 = v - u;
                    r = a0 * qRed(c1) + a2 * qRed(c3) + a3 * qRed(c4);
                    g = a0 * qGreen(c1) + a2 * qGreen(c3) + a3 * qGreen(c4);
                    b = a0 * qBlue(c1) + a2 * qBlue(c3) + a3 * qBlue(c4);
                }
                row[x] = qRgb(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)));
            }
        }
        return;
    }
    const bool horizontal = m_gradientType == 0;
    // One colour is asked for per step along the gradient. Despite the name, the entries are
    // columns when the gradient is horizontal.
    const std::vector<int32_t> rows =
        ColourKit::gradientRows(m_colour[0], m_colour[1], horizontal ? w : h);
    for (int i = 0; i < int(rows.size()); ++i) {
        const QRgb c = rgbOf(rows[size_t(i)]);
        if (horizontal) {
            for (int y = 0; y < h; ++y)
                m_image.setPixel(i, y, c);
        } else {
            // A row lies contiguous in memory and is filled in one go, while a column above has to
            // be set pixel by pixel.
            std::fill_n(reinterpret_cast<QRgb*>(m_image.scanLine(i)), w, c);
        }
    }
}

// Finds an anchor point in image coordinates, then draws the text relative to it in a frame moved
// there and, for a turned label, rotated. The variables along and across are measured in the
// text's direction and at right angles to it.
void GradientLabel::drawCaption() {
    // The caption as the label's font shows it: read again in its character set's code page.
    // Its lines never wrap: what is drawn is at most a screenful.
    const QString caption = CharsetText::asShown(ShownText::screenful(m_caption), FontCharset());
    if (caption.isEmpty()) return;
    const int w = m_image.width();
    const int h = m_image.height();
    QFont font = Fount().toQFont();
    // The caption's height in pixels: the size in points at 20 twips a point.
    const long pixels = std::lrint(double(Fount().Size()) * 20.0 / Twips::kPerPixel);
    // A font's pixel size must be greater than zero, so a size that rounds to nothing draws no
    // caption.
    if (pixels <= 0) return;
    font.setPixelSize(int(pixels));
    font.setStrikeOut(false);
    const QFontMetrics metrics(font);
    // Measured from an empty rectangle without word wrap, so the block has the caption's natural
    // size, with its own line breaks counted.
    const QRect block = metrics.boundingRect(QRect(0, 0, 0, 0), Qt::TextExpandTabs, caption);
    const int textHeight = block.height();
    const int textWidth = block.width();
    // The width of one space is the gap kept between the caption and the edge it is aligned to.
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    // Only a known alignment is remembered. With any other value the text keeps its earlier
    // justification, while its anchor along the label stays at 0.
    if (m_captionAlignment >= 0 && m_captionAlignment <= 2) m_lastAlignment = m_captionAlignment;

    const bool turned = m_labelType != 0;
    double along = 0;
    double across = 0;
    const double length = turned ? h : w;
    // Turned text runs up the image, so its start lies near the bottom. With a height of 100 and a
    // blank of 4, alignment 0 anchors at y = 96 and alignment 2 at y = 4.
    switch (m_captionAlignment) {
    case 0:
        along = turned ? length - blank : blank;
        break;
    case 1:
        along = length / 2.0;
        break;
    case 2:
        along = turned ? blank : length - blank;
        break;
    default:
        break;
    }
    // Centres the block across the label. It turns negative when the text is thicker than the
    // label, which then cuts off both sides equally.
    across = ((turned ? w : h) - textHeight) / 2.0;
    const double x = turned ? across : along;
    const double y = turned ? along : across;
    // The text's start along its own direction for the alignment in force.
    const double start = m_lastAlignment == 1   ? -textWidth / 2.0
                         : m_lastAlignment == 2 ? -textWidth
                                                : 0.0;

    QPainter painter(&m_image);
    painter.setFont(font);
    auto drawAt = [&](double px, double py, QRgb colour) {
        // Saved and restored around each drawing, or the shadow's translation and rotation would
        // add to those of the caption drawn after it.
        painter.save();
        painter.setPen(QColor(colour));
        painter.translate(px, py);
        // A quarter turn anticlockwise makes the text's x axis point up the image and its y axis
        // point right, which is why across serves as x for a turned label.
        if (turned) painter.rotate(-90);
        // The start shifts the text back from the anchor: a centred caption 60 wide begins at -30
        // and so extends equally to both sides.
        painter.drawText(QRectF(start, 0, textWidth + 1, textHeight), Qt::AlignLeft | Qt::AlignTop,
                         caption);
        painter.restore();
    };
    // The shadow goes first so that the caption covers it. Both positions are rounded to whole
    // pixels before the offsets are added, so the distance between them is exactly the offsets.
    // These apply before the rotation, so the shadow falls the same way on the image for turned
    // text.
    if (m_textShadow) {
        drawAt(std::nearbyint(x) + m_shadowX, std::nearbyint(y) + m_shadowY,
               rgbOf(m_textShadowColour));
        drawAt(std::nearbyint(x), std::nearbyint(y), rgbOf(m_captionColour));
    } else {
        drawAt(x, y, rgbOf(m_captionColour));
    }
}

void GradientLabel::drawEdges() {
    const int w = m_image.width();
    const int h = m_image.height();
    // Besides leaving out empty images, this keeps the index into the table of rings below within
    // 0 to 5.
    if (m_borderStyle < 1 || m_borderStyle > 7 || w == 0 || h == 0) return;
    if (m_borderStyle == 1) {
        // Runs clockwise round the image. Each side leaves its end point to the next, and the last
        // stops short of the corner that the first has painted.
        PixelPen pen(m_image, 0, 0);
        pen.setColour(rgbOf(m_flatBorder));
        pen.lineTo(w - 1, 0);
        pen.lineTo(w - 1, h - 1);
        pen.lineTo(0, h - 1);
        pen.lineTo(0, 0);
        return;
    }
    // Colour a paints the top and left of the outer ring and b its bottom and right; c and d do
    // the same for the inner ring. The number e is the row before which the outer right side
    // stops.
    struct Ring {
        int32_t a, b, c, d;
        int e;
        bool inner;
    };
    const Ring rings[] = {
        {m_highlight, m_shadow, 0, 0, 0, false},                      // 2 raised
        {m_highlight, m_shadowDk, m_highlightDk, m_shadow, -1, true}, // 3 raised
        {m_shadow, m_highlight, 0, 0, 0, false},                      // 4 sunken
        {m_shadowDk, m_highlight, m_shadow, m_highlightDk, -1, true}, // 5 sunken
        {m_shadow, m_highlight, m_highlight, m_shadow, -1, true},     // 6 etched
        {m_highlight, m_shadow, m_shadow, m_highlight, -1, true},     // 7 embossed
    };
    // Style 4 takes entry 2: shadow on the top and left, highlight on the bottom and right.
    const Ring& ring = rings[m_borderStyle - 2];
    // Starts one pixel right of the image, so the first run to the left covers the top row from x
    // = w - 1.
    PixelPen pen(m_image, w, 0);
    pen.setColour(rgbOf(ring.a));
    pen.lineTo(0, 0);
    pen.lineTo(0, h - 1);
    pen.setColour(rgbOf(ring.b));
    pen.lineTo(w - 1, h - 1);
    // The end point is left out, so e = 0 stops at row 1 and the top right corner keeps colour a,
    // while e = -1 paints row 0 too and gives that corner colour b.
    pen.lineTo(w - 1, ring.e);
    if (!ring.inner) return;
    // The inner ring lies one pixel inside the outer one. Its last line ends before row 0, so it
    // repaints the inner top right corner in colour d and leaves the outer ring alone.
    PixelPen inner(m_image, w - 2, 1);
    inner.setColour(rgbOf(ring.c));
    inner.lineTo(1, 1);
    inner.lineTo(1, h - 2);
    inner.setColour(rgbOf(ring.d));
    inner.lineTo(w - 2, h - 2);
    inner.lineTo(w - 2, 0);
}

void GradientLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void GradientLabel::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    redraw();
}

void GradientLabel::showEvent(QShowEvent* event) {
    Control::showEvent(event);
    redraw();
}

namespace {

// One table of the bag's keys, in reading and writing order, with their defaults.
template <class F> void forEachColourKey(F f) {
    // The order of these calls is a contract: readProperties and writeProperties walk an array of
    // colours in step with it, so a new key needs an entry at the same place in both arrays.
    f("CaptionColour", 0xFFFFFF);
    f("Colour1", 0);
    f("Colour2", 0xFF0000);
    f("Colour3", 0x00FFFF);
    f("Colour4", 0x0000FF);
}

} // namespace

// Assigns the fields directly, because each setter would redraw the whole image.
void GradientLabel::readProperties(const PropertyBag& bag) {
    m_gradientType = bag.ReadProperty("GradientType", 0).toInt();
    m_caption = bag.ReadProperty("Caption", Name()).toString();
    // A font that is missing or of another type leaves the present one in place.
    const QVariant font = bag.ReadProperty("Fount");
    if (font.canConvert<StdFont>()) setFont(font.value<StdFont>());
    int32_t* colours[] = {&m_captionColour, &m_colour[0], &m_colour[1], &m_colour[2], &m_colour[3]};
    int i = 0;
    forEachColourKey(
        [&](const char* key, int32_t def) { *colours[i++] = bag.ReadProperty(key, def).toInt(); });
    m_labelType = bag.ReadProperty("LabelType", 0).toInt();
    m_captionAlignment = bag.ReadProperty("CaptionAlignment", 0).toInt();
    m_borderStyle = bag.ReadProperty("BorderStyle", 0).toInt();
    m_highlight = bag.ReadProperty("HighlightColour", int32_t(0x80000014)).toInt();
    m_highlightDk = bag.ReadProperty("HighlightDKColour", int32_t(0x80000016)).toInt();
    m_shadow = bag.ReadProperty("ShadowColour", int32_t(0x80000010)).toInt();
    m_shadowDk = bag.ReadProperty("ShadowDKColour", int32_t(0x80000015)).toInt();
    m_flatBorder = bag.ReadProperty("FlatBorderColour", 0).toInt();
    m_textShadowColour = bag.ReadProperty("TextShadowColour", 0).toInt();
    m_textShadow = bag.ReadProperty("TextShadow", false).toBool();
    m_shadowY = int16_t(bag.ReadProperty("TextShadowYOffset", 2).toInt());
    m_shadowX = int16_t(bag.ReadProperty("TextShadowXOffset", 2).toInt());
}

// Each default repeats the one readProperties gives for the same key, and the two have to be
// changed together.
void GradientLabel::writeProperties(PropertyBag& bag) const {
    bag.WriteProperty("GradientType", m_gradientType, 0);
    bag.WriteProperty("Caption", m_caption, Name());
    bag.WriteProperty("Fount", QVariant::fromValue(Fount()));
    const int32_t colours[] = {m_captionColour, m_colour[0], m_colour[1], m_colour[2], m_colour[3]};
    int i = 0;
    forEachColourKey(
        [&](const char* key, int32_t def) { bag.WriteProperty(key, colours[i++], def); });
    bag.WriteProperty("LabelType", m_labelType, 0);
    bag.WriteProperty("CaptionAlignment", m_captionAlignment, 0);
    bag.WriteProperty("BorderStyle", m_borderStyle, 0);
    bag.WriteProperty("HighlightColour", m_highlight, int32_t(0x80000014));
    bag.WriteProperty("HighlightDKColour", m_highlightDk, int32_t(0x80000016));
    bag.WriteProperty("ShadowColour", m_shadow, int32_t(0x80000010));
    bag.WriteProperty("ShadowDKColour", m_shadowDk, int32_t(0x80000015));
    bag.WriteProperty("FlatBorderColour", m_flatBorder, 0);
    bag.WriteProperty("TextShadowColour", m_textShadowColour, 0);
    bag.WriteProperty("TextShadow", m_textShadow, false);
    bag.WriteProperty("TextShadowYOffset", m_shadowY, 2);
    bag.WriteProperty("TextShadowXOffset", m_shadowX, 2);
}

const PropertyTable& GradientLabel::propertyTable() const {
    // Built once, on the first call, and shared by all labels. It holds accessors, not values, so
    // nothing in it belongs to a single label.
    static const PropertyTable table = [] {
        using G = GradientLabel;
        PropertyTable t(&Control::commonTable());
        t.add<G>("GradientType", &G::GradientType, &G::setGradientType)
            .add<G>("Caption", &G::Caption, &G::setCaption)
            .add<G>("CaptionColour", &G::CaptionColour, &G::setCaptionColour)
            .add<G>("Colour1", &G::Colour1, &G::setColour1)
            .add<G>("Colour2", &G::Colour2, &G::setColour2)
            .add<G>("Colour3", &G::Colour3, &G::setColour3)
            .add<G>("Colour4", &G::Colour4, &G::setColour4)
            .add<G>("LabelType", &G::LabelType, &G::setLabelType)
            .add<G>("CaptionAlignment", &G::CaptionAlignment, &G::setCaptionAlignment)
            .add<G>("BorderStyle", &G::BorderStyle, &G::setBorderStyle)
            .add<G>("HighlightColour", &G::HighlightColour, &G::setHighlightColour)
            .add<G>("HighlightDKColour", &G::HighlightDKColour, &G::setHighlightDKColour)
            .add<G>("ShadowColour", &G::ShadowColour, &G::setShadowColour)
            .add<G>("ShadowDKColour", &G::ShadowDKColour, &G::setShadowDKColour)
            .add<G>("FlatBorderColour", &G::FlatBorderColour, &G::setFlatBorderColour)
            .add<G>("TextShadowColour", &G::TextShadowColour, &G::setTextShadowColour)
            .add<G>("TextShadow", &G::TextShadow, &G::setTextShadow)
            .add<G>("TextShadowYOffset", &G::TextShadowYOffset, &G::setTextShadowYOffset)
            .add<G>("TextShadowXOffset", &G::TextShadowXOffset, &G::setTextShadowXOffset);
        Control::addFontProperties(t);
        return t;
    }();
    return table;
}

} // namespace korvane
