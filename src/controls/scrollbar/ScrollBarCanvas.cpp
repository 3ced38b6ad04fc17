/*
 * Writes the scroll bar's shapes straight into a QImage's scan lines, using DeviceContext only for
 * circles and pictures. The constructor borrows the caller's image and puts it into 32-bit
 * premultiplied form, which row access relies on when it treats a scan line as uint32_t. Width and
 * height are read once there, so the image must outlive the canvas and keep its size meanwhile.
 * Later calls paint over earlier ones, so callers choose the layering.
 */
#include "controls/scrollbar/ScrollBarCanvas.h"

#include "graphics/DeviceContext.h"
#include "graphics/Picture.h"
#include "toolkit/OleColor.h"
#include "toolkit/PictureLoader.h"

#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace korvane {

ScrollBarCanvas::ScrollBarCanvas(QImage& image)
    : m_image(image), m_width(image.width()), m_height(image.height()) {
    // The conversion replaces the caller's image in place; a null image is left alone and has zero
    // width and height.
    if (!m_image.isNull() && m_image.format() != QImage::Format_ARGB32_Premultiplied)
        m_image.convertTo(QImage::Format_ARGB32_Premultiplied);
}

void ScrollBarCanvas::fill(int32_t colour) {
    if (m_image.isNull()) return;
    const uint32_t pixel = ColourKit::toPixel(colour);
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row(y), m_width, pixel);
}

void ScrollBarCanvas::setPixel(int x, int y, int32_t colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    row(y)[x] = ColourKit::toPixel(colour);
}

int32_t ScrollBarCanvas::pixel(int x, int y) const {
    // -1 cannot be mistaken for a colour, since those stay within 0x00BBGGRR.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return -1;
    const uint32_t p = row(y)[x];
    return ColourKit::rgb(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

void ScrollBarCanvas::line(int x1, int y1, int x2, int y2, int32_t colour) {
    if (m_image.isNull()) return;
    const uint32_t pixel = ColourKit::toPixel(colour);
    if (y1 == y2) {
        // A row: from x1 towards x2, x2 left out.
        if (y1 < 0 || y1 >= m_height || x1 == x2) return;
        // Going left, the range shifts by one to keep the start and drop the end: 5 to 2 paints 3,
        // 4 and 5.
        const int from = x1 < x2 ? x1 : x2 + 1;
        const int to = x1 < x2 ? x2 - 1 : x1;
        const int left = std::max(from, 0);
        const int right = std::min(to, m_width - 1);
        if (left <= right) std::fill(row(y1) + left, row(y1) + right + 1, pixel);
        return;
    }
    // Any other line, stepped one pixel at a time (Bresenham), the end pixel left out. The bar
    // draws columns and 45-degree lines here, which this paints exactly.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1;
    int y = y1;
    // The longest line a surface can show is bounded by its size; farther pixels are clipped.
    const int64_t steps = std::max<int64_t>(dx, -int64_t(dy));
    // Counting steps leaves the end pixel out: (0, 0) to (3, 3) paints (0, 0), (1, 1) and (2, 2).
    for (int64_t i = 0; i < steps; ++i) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height) row(y)[x] = pixel;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void ScrollBarCanvas::gradient(const ColourKit::Steps& steps, bool columns) {
    if (m_image.isNull()) return;
    if (columns) {
        // All rows are alike here, so the colours are computed once for row 0 and copied down.
        uint32_t* first = row(0);
        for (int x = 0; x < m_width; ++x)
            first[x] = ColourKit::toPixel(steps.colourAt(x));
        for (int y = 1; y < m_height; ++y)
            std::copy_n(first, m_width, row(y));
        return;
    }
    for (int y = 0; y < m_height; ++y)
        std::fill_n(row(y), m_width, ColourKit::toPixel(steps.colourAt(y)));
}

void ScrollBarCanvas::circle(double centreX, double centreY, double radius, int32_t colour) {
    // The negated test also turns away a NaN radius.
    if (m_image.isNull() || !(radius > 0)) return;
    DeviceContext dc(m_image);
    QPainter* painter = dc.painter();
    if (painter == nullptr) return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(OleColor::toQColor(colour), 0));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QPointF(centreX, centreY), radius, radius);
}

bool ScrollBarCanvas::paintPicture(const Picture& picture) {
    if (m_image.isNull()) return false;
    const QImage source = PictureLoader::toImage(picture);
    if (source.isNull()) return false;
    DeviceContext dc(m_image);
    // SourceOver lets the pixels already on the surface show through transparent parts of the
    // picture.
    return dc.drawImage(QTransform(), QRectF(0, 0, m_width, m_height), source,
                        QRectF(source.rect()), QPainter::CompositionMode_SourceOver, 1.0, true);
}

} // namespace korvane
