/*
 * Stores a screen of premultiplied ARGB pixels as a grid of square tiles that are allocated only
 * where something is to be drawn. A size is set first, which drops all tiles; an area is then
 * covered before pixels are written there, and its cost can be asked beforehand. A tile that was
 * never made reads as fully transparent, both when painting and when copying out to one picture.
 */
#include "controls/pictures/GifSurface.h"

#include <QImage>
#include <QPainter>

#include <cstring>

namespace korvane {

namespace {

// Rounds up, so a partly filled last tile counts: kTileSide + 1 pixels need 2 tiles, 0 pixels need
// none.
int tilesFor(int pixels) {
    return (pixels + GifSurface::kTileSide - 1) / GifSurface::kTileSide;
}

} // namespace

void GifSurface::reset(QSize size) {
    m_size = size.isValid() ? size : QSize();
    m_columns = tilesFor(m_size.width());
    m_rows = tilesFor(m_size.height());
    m_made = 0;
    m_tiles = std::vector<std::unique_ptr<QRgb[]>>(size_t(m_columns) * size_t(m_rows));
}

int64_t GifSurface::gridBytes(QSize size) {
    if (!size.isValid()) return 0;
    return int64_t(tilesFor(size.width())) * tilesFor(size.height()) *
           int64_t(sizeof(std::unique_ptr<QRgb[]>));
}

// Counts the tiles that cover() would make for the same area, so the memory can be charged before
// it is allocated. Tiles already made cost nothing again.
int64_t GifSurface::bytesToCover(const QRect& area) const {
    const QRect clipped = area & rect();
    if (clipped.isEmpty()) return 0;
    int64_t missing = 0;
    // QRect's bottom() and right() are inclusive, so dividing them gives the last tile touched,
    // hence the <= here.
    for (int row = clipped.top() / kTileSide; row <= clipped.bottom() / kTileSide; ++row)
        for (int column = clipped.left() / kTileSide; column <= clipped.right() / kTileSide;
             ++column)
            missing += tile(column, row) == nullptr ? 1 : 0;
    return missing * kTileBytes;
}

void GifSurface::cover(const QRect& area) {
    const QRect clipped = area & rect();
    if (clipped.isEmpty()) return;
    for (int row = clipped.top() / kTileSide; row <= clipped.bottom() / kTileSide; ++row)
        for (int column = clipped.left() / kTileSide; column <= clipped.right() / kTileSide;
             ++column) {
            auto& made = m_tiles[size_t(row) * size_t(m_columns) + size_t(column)];
            if (made != nullptr) continue;
            made = std::make_unique<QRgb[]>(size_t(kTileSide) * kTileSide); // zeroed
            ++m_made;
        }
}

int64_t GifSurface::heldBytes() const {
    return gridBytes(m_size) + m_made * kTileBytes;
}

// Zeroes the tiles but keeps them allocated, so heldBytes() stays the same.
void GifSurface::clear() {
    for (auto& made : m_tiles)
        if (made != nullptr) std::memset(made.get(), 0, size_t(kTileBytes));
}

void GifSurface::paint(QPainter& painter, const QRect& area, bool replace,
                       const QColor& back) const {
    const QRect clipped = area & rect();
    if (clipped.isEmpty()) return;
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(replace ? QPainter::CompositionMode_Source
                                       : QPainter::CompositionMode_SourceOver);
    for (int row = clipped.top() / kTileSide; row <= clipped.bottom() / kTileSide; ++row)
        for (int column = clipped.left() / kTileSide; column <= clipped.right() / kTileSide;
             ++column) {
            const QRect place(column * kTileSide, row * kTileSide, kTileSide, kTileSide);
            const QRect part = place & clipped;
            const QRgb* pixels = tile(column, row);
            if (pixels == nullptr) {
                // Replacing must also overwrite what the painter held here; blending a transparent
                // tile would change nothing, so it is skipped.
                if (replace) painter.fillRect(part, back);
                continue;
            }
            // Wraps the tile's memory without copying it.
            const QImage image(reinterpret_cast<const uchar*>(pixels), kTileSide, kTileSide,
                               kTileSide * int(sizeof(QRgb)), QImage::Format_ARGB32_Premultiplied);
            painter.drawImage(part.topLeft(), image, part.translated(-place.topLeft()));
        }
    painter.setCompositionMode(mode);
}

QImage GifSurface::toImage() const {
    // Null for an empty size or when the allocation fails.
    QImage image(m_size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.fill(Qt::transparent);
    forEachRun(rect(), [&](int x, int y, const QRgb* pixels, int count) {
        if (pixels != nullptr)
            std::memcpy(image.scanLine(y) + size_t(x) * sizeof(QRgb), pixels,
                        size_t(count) * sizeof(QRgb));
    });
    return image;
}

} // namespace korvane
