/*
 * Lays out thumbnail cells row by row and maps scroll positions and presses back onto them. The
 * level given to hitTest must be the one place was called with, since both derive the pitch from
 * it.
 */
#include "controls/presentation/GalleryGeometry.h"

#include "core/Conversions.h"

#include <algorithm>

namespace korvane {

namespace {

int roundInt(double value) {
    return int(conv::roundHalfEven(value));
}

} // namespace

int GalleryGeometry::cellSize(int level) {
    return roundInt(level / 5.0 * 170);
}

QSize GalleryGeometry::fit(QSize picture, int side) {
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0) return {0, 0};
    // Both sides must be smaller; otherwise the longer edge becomes side, so 400 x 200 in 102
    // gives 102 x 51.
    if (w < side && h < side) return picture;
    if (w >= h) return {side, roundInt(double(side) * h / w)};
    return {roundInt(double(side) * w / h), side};
}

GalleryGeometry::Layout GalleryGeometry::place(int count, int level, int barLeft) {
    Layout layout;
    if (count <= 0) return layout;
    const int size = cellSize(level);
    const int step = pitch(level);
    layout.cells.reserve(size_t(count));
    layout.cells.emplace_back(0, 0);
    for (int i = 1; i < count; ++i) {
        QPoint next(layout.cells.back().x() + step, layout.cells.back().y());
        // At level 1 (size 34, step 54) with the bar at 150, cells start at 0, 54 and 108; the
        // next would end at 196, so it wraps.
        if (barLeft < next.x() + size) next = QPoint(0, layout.cells.back().y() + step);
        layout.cells.push_back(next);
    }
    layout.contentHeight = layout.cells.back().y() + step;
    return layout;
}

int GalleryGeometry::scrollOffset(double barValue, double barMax, int contentHeight,
                                  int surfaceHeight) {
    const int rest = contentHeight - surfaceHeight;
    return roundInt(barValue / std::max(barMax, 1.0) * rest);
}

int GalleryGeometry::hitTest(const Layout& layout, int level, int offset, int surfaceHeight,
                             QPoint at) {
    const int step = pitch(level);
    for (size_t i = 0; i < layout.cells.size(); ++i) {
        const QPoint cell = layout.cells[i];
        const int top = cell.y() - offset;
        // Cells are stored in row order, so once one starts below the surface the later ones do
        // too.
        if (surfaceHeight <= top) break;
        if (cell.x() <= at.x() && at.x() <= cell.x() + step && top < at.y() && at.y() < top + step)
            return int(i);
    }
    return -1;
}

} // namespace korvane
