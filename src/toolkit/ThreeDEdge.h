#pragma once

#include <QRect>

class QPainter;

namespace korvane {

// The system's three-dimensional edges drawn on all four sides of a rectangle (nothing inside).
// Flags: 1 raised outer, 2 sunken outer, 4 raised inner, 8 sunken inner; the outer line lies on
// the rectangle's border, the inner one a pixel inside it. The right and bottom borders are the
// pixels just inside right and bottom.
class ThreeDEdge {
  public:
    static constexpr int kRaisedOuter = 1;
    static constexpr int kSunkenOuter = 2;
    static constexpr int kRaisedInner = 4;
    static constexpr int kSunkenInner = 8;
    static constexpr int kRaised = kRaisedOuter | kRaisedInner;
    static constexpr int kSunken = kSunkenOuter | kSunkenInner;

    // rect holds left, top and the exclusive right and bottom.
    static void draw(QPainter& painter, const QRect& rect, int flags);
};

} // namespace korvane
