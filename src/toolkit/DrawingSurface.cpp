/*
 * Keeps a drawing as pixels in one image, over a background of colour and picture. Nothing drawn
 * is recorded for replay, so resizing carries the old pixels over, and a change of colour or
 * picture wipes the drawing through Cls. While the image is null, drawing calls return false.
 */
#include "toolkit/DrawingSurface.h"

#include "toolkit/OleColor.h"
#include "toolkit/PictureLoader.h"

#include <QBrush>
#include <QPainter>

namespace korvane {

void DrawingSurface::paintBackground(QImage& image) const {
    image.fill(m_backColor);
    if (!m_pictureImage.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_pictureImage);
    }
}

void DrawingSurface::resize(const QSize& pixels) {
    // At least one pixel each way, since a QImage of zero size is null and would refuse drawing.
    const QSize size = pixels.expandedTo(QSize(1, 1));
    if (size == m_image.size()) return;
    // A larger window keeps what was drawn; the new area shows the background and the tiles.
    QImage grown(size, QImage::Format_ARGB32_Premultiplied);
    paintBackground(grown);
    if (!m_tile.isNull()) QPainter(&grown).fillRect(grown.rect(), QBrush(m_tile));
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        // Source mode replaces the fresh background and tiles instead of blending old translucent
        // pixels with them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(grown);
}

void DrawingSurface::setBackColor(const QColor& colour) {
    m_backColor = colour;
    Cls();
}

void DrawingSurface::setPicture(const Picture& picture) {
    m_picture = picture;
    m_pictureImage = PictureLoader::toImage(picture);
    Cls();
}

void DrawingSurface::Cls() {
    // Forgotten even without an image, so a later resize does not bring the tiles back.
    m_tile = QImage();
    if (m_image.isNull()) return;
    paintBackground(m_image);
}

bool DrawingSurface::PaintPicture(const QImage& picture, const QRect& target, const QRect& source) {
    if (picture.isNull() || m_image.isNull()) return false;
    const QRect from = source.isEmpty() ? picture.rect() : source;
    QRect to = target;
    // A target without a usable size takes the source's: 0 by 0 with a 32 by 16 source draws 32 by
    // 16.
    if (to.width() <= 0 || to.height() <= 0) to.setSize(from.size());
    QPainter painter(&m_image);
    painter.drawImage(to, picture, from);
    return true;
}

bool DrawingSurface::tile(const QImage& picture) {
    if (picture.isNull() || m_image.isNull()) return false;
    QPainter painter(&m_image);
    painter.fillRect(m_image.rect(), QBrush(picture));
    // Kept so that resize can tile the area it adds.
    m_tile = picture;
    return true;
}

int32_t DrawingSurface::Point(int x, int y) const {
    if (!m_image.valid(x, y)) return -1;
    return OleColor::fromQColor(QColor::fromRgb(m_image.pixel(x, y)));
}

} // namespace korvane
