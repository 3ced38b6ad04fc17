#pragma once

#include "toolkit/ColourKit.h"

#include <QImage>

#include <cstdint>

namespace korvane {

class Picture;

// The drawing calls the scroll bar paints its parts with, over one part's persistent image
// (32-bit premultiplied pixels, opaque): pixel coordinates from the top-left corner, colours as
// 0x00BBGGRR. Lines paint their start pixel and every pixel up to, but not including, their end
// pixel; the straight and 45-degree lines the bar draws are written pixel by pixel, everything
// is clipped to the surface. Circles and pictures go through the drawing context.
class ScrollBarCanvas {
  public:
    explicit ScrollBarCanvas(QImage& image);

    int width() const { return m_width; }
    int height() const { return m_height; }

    void fill(int32_t colour);
    void setPixel(int x, int y, int32_t colour);
    int32_t pixel(int x, int y) const;
    void line(int x1, int y1, int x2, int y2, int32_t colour);
    // Every column (columns true) or every row in the colour of its line of the gradient: line 0
    // first.
    void gradient(const ColourKit::Steps& steps, bool columns);
    // A one-pixel outline, anti-aliasing off; a radius of 0 or less draws nothing.
    void circle(double centreX, double centreY, double radius, int32_t colour);
    // The picture stretched over the whole surface; false for a picture without pixels.
    bool paintPicture(const Picture& picture);

  private:
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(m_image.scanLine(y)); }

    QImage& m_image;
    int m_width;
    int m_height;
};

} // namespace korvane
