#pragma once

#include <QPoint>
#include <QSize>

#include <vector>

namespace korvane {

// The grid of a thumbnail gallery in pixels: square cells of pitch C = S + 20 for a size level L
// (1 to 5) with thumbnails fitted into S x S, S = round(L / 5 * 170); the bottom 15 pixels of a
// cell hold its caption.
class GalleryGeometry {
  public:
    static constexpr int kCaptionBand = 15;

    static int cellSize(int level);
    static int pitch(int level) { return cellSize(level) + 20; }
    // A picture of W x H fitted into a square of side s: a smaller picture keeps its size,
    // a larger one fills the side along its longer edge.
    static QSize fit(QSize picture, int side);

    // Cells fill a row from the left while a cell's thumbnail (S wide) ends at or before the
    // scroll bar's left edge, then the next row starts; the first cell is always placed.
    struct Layout {
        std::vector<QPoint> cells;
        int contentHeight = 0;
    };
    static Layout place(int count, int level, int barLeft);

    // The scroll offset of the grid for a bar value within 0 to 10000: a share of how much the
    // content is taller than the surface (negative when it fits).
    static int scrollOffset(double barValue, double barMax, int contentHeight, int surfaceHeight);

    // The cell under a press at (x, y) with the grid moved up by offset: cells tile without gaps,
    // and on a boundary the earlier cell wins. -1 for none.
    static int hitTest(const Layout& layout, int level, int offset, int surfaceHeight, QPoint at);
};

} // namespace korvane
