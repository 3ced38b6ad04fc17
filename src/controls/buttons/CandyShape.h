#pragma once

#include <QRegion>

namespace korvane {

// The rounded outline of the candy button, decided pixel by pixel so that the window shape, the
// inner border and the faces agree exactly. A shape (x, y, w, h) with corner size C spans the
// rectangle (0, 0)-(x + w, y + h); its left half is tested directly and its right half mirrors
// the left one, so the outline is symmetric whatever the rounding.
class CandyShape {
  public:
    CandyShape() = default;
    CandyShape(int x, int y, int w, int h, int corner)
        : m_x(x), m_y(y), m_w(w), m_h(h), m_corner(corner < 1 ? 1 : corner) {}

    int corner() const { return m_corner; }
    // Whether the pixel belongs to the shape.
    bool contains(int col, int row) const;
    // The shape as a region of whole pixels.
    QRegion region() const;

    // The pixel test of a rounded rectangle: inside the straight part, or within the circle of
    // the corner it lies in. Column x and row y themselves are outside.
    static bool inRoundRect(int col, int row, int x, int y, int w, int h, int corner);
    static bool inCornerCircle(int a, int b, int r);
    // The corner size of a style for a client of w x h pixels; styles without a rounded shape
    // keep the current size.
    static int cornerSize(int style, int w, int h, int current);
    static bool rounded(int style) { return style >= 2 && style <= 7; }

  private:
    int m_x = 0;
    int m_y = 0;
    int m_w = 0;
    int m_h = 0;
    int m_corner = 1;
};

} // namespace korvane
