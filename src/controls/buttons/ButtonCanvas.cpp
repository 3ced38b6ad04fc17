/*
 * Draws the buttons' faces straight into an image that the caller owns and that must outlive the
 * canvas. Rectangles go through a painter held open on the image, while single pixels are written
 * into the image's buffer when its format allows. The buffer pointer is valid only for the current
 * painter session, so whatever ends and reopens the painter must call takePixels() again. A
 * separate helper turns a picture into an image ready for drawing.
 */
#include "controls/buttons/ButtonCanvas.h"

#include "graphics/Picture.h"
#include "toolkit/ColourKit.h"
#include "toolkit/ThreeDEdge.h"

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

QColor toQColor(int32_t colour) {
    return QColor(ColourKit::red(colour), ColourKit::green(colour), ColourKit::blue(colour));
}

} // namespace

ButtonCanvas::ButtonCanvas(QImage& image) : m_image(image), m_painter(&image) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    takePixels();
}

void ButtonCanvas::takePixels() {
    // The painter has made the image's buffer its own when it began; single pixels are written
    // into that same buffer, which costs far less than a painter call each.
    const QImage::Format format = m_image.format();
    // These formats share one layout of 32 bits a pixel. setPixel() writes full alpha, for which
    // premultiplied and plain values are the same, so one write serves all three.
    const bool direct = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                        format == QImage::Format_ARGB32_Premultiplied;
    m_pixels = direct ? m_image.bits() : nullptr;
    m_stride = m_image.bytesPerLine();
}

void ButtonCanvas::fill(const QRect& rect, int32_t colour) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    m_painter.fillRect(rect, toQColor(colour));
}

void ButtonCanvas::setPixel(int x, int y, int32_t colour) {
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) return;
    // Other formats take the slower way through the painter, which converts the colour itself.
    if (m_pixels == nullptr) {
        m_painter.fillRect(QRect(x, y, 1, 1), toQColor(colour));
        return;
    }
    auto* row = reinterpret_cast<QRgb*>(m_pixels + qsizetype(y) * m_stride);
    row[x] = qRgb(ColourKit::red(colour), ColourKit::green(colour), ColourKit::blue(colour));
}

int32_t ButtonCanvas::pixel(int x, int y) const {
    // -1 marks a place outside the image; it cannot be mistaken for a colour, whose top byte is 0.
    if (!m_image.rect().contains(x, y)) return -1;
    const QRgb rgb = m_image.pixel(x, y);
    return ColourKit::rgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void ButtonCanvas::line(int x1, int y1, int x2, int y2, int32_t colour) {
    // Bresenham's walk, stopping before the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Horizontal and vertical lines become one fill. The start is drawn and the end left out in
    // both directions: x from 2 to 5 covers 2 to 4, x from 5 to 2 covers 3 to 5. A line of no
    // length gives an empty rectangle, and fill() drops it.
    if (dy == 0 && y1 >= 0 && y1 < height()) {
        const int from = sx > 0 ? x1 : x2 + 1;
        const int to = sx > 0 ? x2 : x1 + 1;
        // A QRect made from two points includes both corners, hence the - 1 on the far side.
        fill(QRect(QPoint(std::max(from, 0), y1), QPoint(std::min(to, width()) - 1, y1)), colour);
        return;
    }
    if (dx == 0 && x1 >= 0 && x1 < width()) {
        const int from = sy > 0 ? y1 : y2 + 1;
        const int to = sy > 0 ? y2 : y1 + 1;
        fill(QRect(QPoint(x1, std::max(from, 0)), QPoint(x1, std::min(to, height()) - 1)), colour);
        return;
    }
    // From (0, 0) to (3, 1) dx is 3, dy is -1 and the error starts at 2; the walk draws (0, 0),
    // (1, 0) and (2, 1), then stops at the end point.
    int error = dx + dy;
    int x = x1;
    int y = y1;
    // Lines far outside the image are clipped, never walked pixel by pixel without end.
    for (int guard = 0; (x != x2 || y != y2) && guard < 65536; ++guard) {
        setPixel(x, y, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void ButtonCanvas::box(int x, int y, int w, int h, int32_t colour) {
    if (w <= 0 || h <= 0) return;
    fill(QRect(x, y, w, 1), colour);
    fill(QRect(x, y + h - 1, w, 1), colour);
    fill(QRect(x, y, 1, h), colour);
    fill(QRect(x + w - 1, y, 1, h), colour);
}

void ButtonCanvas::gradient(int x, int y, int w, int h, int32_t top, int32_t bottom) {
    if (w <= 0 || h <= 0) return;
    // The rows are computed for the full height and clipped only when filled, so a gradient that
    // is partly outside the image keeps its colours in place.
    const std::vector<int32_t> rows = ColourKit::gradientRows(top, bottom, h);
    for (int i = 0; i < h; ++i)
        fill(QRect(x, y + i, w, 1), rows[size_t(i)]);
}

void ButtonCanvas::edge(const QRect& rect, int flags) {
    ThreeDEdge::draw(m_painter, rect, flags);
}

void ButtonCanvas::focusRect(const QRect& rect) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    // The painter must let go of the image before its pixels are changed through QImage. Ending it
    // also discards its pen, font and clip, so callers of painter() have to set those again
    // afterwards.
    m_painter.end();
    const auto invert = [&](int x, int y) {
        if (!m_image.rect().contains(x, y)) return;
        const QRgb rgb = m_image.pixel(x, y);
        m_image.setPixel(x, y, qRgb(255 - qRed(rgb), 255 - qGreen(rgb), 255 - qBlue(rgb)));
    };
    const int right = rect.left() + rect.width() - 1;
    const int bottom = rect.top() + rect.height() - 1;
    for (int x = rect.left(); x <= right; x += 2) {
        invert(x, rect.top());
        if (bottom != rect.top()) invert(x, bottom);
    }
    // Starts two rows down and stops before the bottom row, so no corner is inverted a second
    // time, which would restore it.
    for (int y = rect.top() + 2; y < bottom; y += 2) {
        invert(rect.left(), y);
        if (right != rect.left()) invert(right, y);
    }
    // A new session starts with default settings and may move the buffer, so the hint and the
    // pixel pointer are both renewed.
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    takePixels();
}

QImage pictureImage(const Picture& picture) {
    if (picture.Type() == Picture::Bitmap) return picture.image();
    if (picture.Type() != Picture::Icon || picture.image().isNull()) return {};
    QImage colour = picture.image().convertToFormat(QImage::Format_ARGB32);
    const QImage& mask = picture.mask();
    if (mask.isNull()) return colour;
    const QImage andMask = mask.convertToFormat(QImage::Format_Mono);
    for (int y = 0; y < colour.height() && y < andMask.height(); ++y) {
        for (int x = 0; x < colour.width() && x < andMask.width(); ++x) {
            // A set mask bit clears only fully opaque pixels; one that already has an alpha of its
            // own, say 128, keeps it. Where mask and colour image differ in size, just the shared
            // area is masked.
            if (andMask.pixelIndex(x, y) != 0 && qAlpha(colour.pixel(x, y)) == 255)
                colour.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return colour;
}

} // namespace korvane
