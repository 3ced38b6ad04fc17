/*
 * Paints a bevel as up to two nested one-pixel frames, each with one colour for its top and left
 * sides and another for its bottom and right. The flags choose the colour pair of each frame
 * separately, and drawFrame fills the four strips.
 */
#include "toolkit/ThreeDEdge.h"

#include "toolkit/OleColor.h"

#include <QPainter>

namespace korvane {

namespace {

constexpr int kButtonShadow = 16;
constexpr int kButtonHighlight = 20;
constexpr int kDarkShadow = 21;
constexpr int kLight = 22;

void drawFrame(QPainter& painter, const QRect& r, const QColor& topLeft,
               const QColor& bottomRight) {
    if (r.width() <= 0 || r.height() <= 0) return;
    const int right = r.left() + r.width() - 1;
    const int bottom = r.top() + r.height() - 1;
    // The bottom and right strips come last, so the top-right and bottom-left corner pixels take
    // bottomRight.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    painter.fillRect(QRect(r.left(), bottom, r.width(), 1), bottomRight);
    painter.fillRect(QRect(right, r.top(), 1, r.height()), bottomRight);
}

} // namespace

void ThreeDEdge::draw(QPainter& painter, const QRect& rect, int flags) {
    const QRect outer = rect;
    // A side of 2 pixels shrinks to 0 here, and drawFrame then skips the inner frame.
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    // Raised wins when both outer flags are set.
    if (flags & kRaisedOuter) {
        drawFrame(painter, outer, OleColor::systemColor(kLight),
                  OleColor::systemColor(kDarkShadow));
    } else if (flags & kSunkenOuter) {
        drawFrame(painter, outer, OleColor::systemColor(kButtonShadow),
                  OleColor::systemColor(kButtonHighlight));
    }
    if (flags & kRaisedInner) {
        drawFrame(painter, inner, OleColor::systemColor(kButtonHighlight),
                  OleColor::systemColor(kButtonShadow));
    } else if (flags & kSunkenInner) {
        drawFrame(painter, inner, OleColor::systemColor(kDarkShadow),
                  OleColor::systemColor(kLight));
    }
}

} // namespace korvane
