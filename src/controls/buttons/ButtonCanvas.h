#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>

namespace korvane {

class Picture;

// Drawing calls of the self-drawn buttons on their persistent image, with the pixel rules the
// faces are written for: rectangles exclude their right column and bottom row, lines leave out
// their end point, everything is clipped to the image and nothing is anti-aliased. Colours are
// plain 0x00BBGGRR values.
class ButtonCanvas {
  public:
    explicit ButtonCanvas(QImage& image);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QPainter& painter() { return m_painter; }

    void fill(const QRect& rect, int32_t colour);
    void fillAll(int32_t colour) { fill(m_image.rect(), colour); }
    void setPixel(int x, int y, int32_t colour);
    int32_t pixel(int x, int y) const;
    // A one-pixel line from (x1, y1) towards (x2, y2); the end point is not drawn.
    void line(int x1, int y1, int x2, int y2, int32_t colour);
    // The outline of (x, y, x + w, y + h): columns x and x + w - 1, rows y and y + h - 1.
    void box(int x, int y, int w, int h, int32_t colour);
    // A vertical gradient from the top colour in the first row to the bottom colour in the last.
    void gradient(int x, int y, int w, int h, int32_t top, int32_t bottom);
    // The 3-D edges of the system (ThreeDEdge flags) on a rectangle.
    void edge(const QRect& rect, int flags);
    // The dotted focus rectangle: every other pixel of the outline inverted, so drawing it
    // twice takes it away again.
    void focusRect(const QRect& rect);

  private:
    void takePixels();

    QImage& m_image;
    QPainter m_painter;
    uchar* m_pixels = nullptr; // the painter's buffer for 32-bit BGRA images, else null
    qsizetype m_stride = 0;
};

// A picture as an image to draw: a bitmap as it is, an icon's colour image with its AND mask
// made transparent. Empty for pictures without pixels (metafiles, none).
QImage pictureImage(const Picture& picture);

} // namespace korvane
