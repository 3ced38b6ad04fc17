#pragma once

#include <QColor>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QPainter;

namespace korvane {

// The one surface an animation is composed on as it plays: its logical screen, premultiplied,
// transparent where nothing was drawn. The screen is kept in square tiles, and a tile is made
// only where a frame lies: a few small frames on a large screen hold a few tiles, not the
// screen.
class GifSurface {
  public:
    static constexpr int kTileSide = 64;
    static constexpr int64_t kTileBytes = int64_t(kTileSide) * kTileSide * int64_t(sizeof(QRgb));

    // A surface of that size without tiles; what its table of tiles takes is gridBytes(size).
    void reset(QSize size);
    static int64_t gridBytes(QSize size);
    QSize size() const { return m_size; }
    QRect rect() const { return QRect(QPoint(0, 0), m_size); }

    // What making the tiles under `area` that are not made yet would take, and making them
    // (transparent). Only pixels under made tiles are ever written.
    int64_t bytesToCover(const QRect& area) const;
    void cover(const QRect& area);
    int64_t heldBytes() const;

    // Every pixel transparent again.
    void clear();

    // Calls run(x, y, pixels, count) for each run of `area`'s pixels (clipped to the surface)
    // that lies in one tile, row by row from the top; pixels is null where no tile is made,
    // whose pixels are transparent. The const form gives the pixels to read only.
    template <class Run> void forEachRun(const QRect& area, Run&& run);
    template <class Run> void forEachRun(const QRect& area, Run&& run) const;

    // Draws `area` of the surface onto the painter at the same place. With replace the
    // surface's pixels are copied as they are and `back` fills where no tile is made; without,
    // they are blended over what the painter holds.
    void paint(QPainter& painter, const QRect& area, bool replace, const QColor& back) const;
    // The whole surface as one picture.
    QImage toImage() const;

  private:
    template <class Run> void visitRuns(const QRect& area, Run&& run) const;
    QRgb* tile(int column, int row) const {
        return m_tiles[size_t(row) * size_t(m_columns) + size_t(column)].get();
    }

    QSize m_size;
    int m_columns = 0;
    int m_rows = 0;
    int64_t m_made = 0;
    std::vector<std::unique_ptr<QRgb[]>> m_tiles;
};

template <class Run> void GifSurface::visitRuns(const QRect& area, Run&& run) const {
    const QRect clipped = area & rect();
    if (clipped.isEmpty()) return;
    const int firstColumn = clipped.left() / kTileSide;
    const int lastColumn = clipped.right() / kTileSide;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        const int row = y / kTileSide;
        const size_t rowOffset = size_t(y % kTileSide) * kTileSide;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int left = std::max(clipped.left(), column * kTileSide);
            const int right = std::min(clipped.right(), column * kTileSide + kTileSide - 1);
            QRgb* pixels = tile(column, row);
            run(left, y, pixels ? pixels + rowOffset + size_t(left % kTileSide) : nullptr,
                right - left + 1);
        }
    }
}

template <class Run> void GifSurface::forEachRun(const QRect& area, Run&& run) {
    visitRuns(area, run);
}

template <class Run> void GifSurface::forEachRun(const QRect& area, Run&& run) const {
    visitRuns(area, [&run](int x, int y, QRgb* pixels, int count) {
        run(x, y, static_cast<const QRgb*>(pixels), count);
    });
}

} // namespace korvane
