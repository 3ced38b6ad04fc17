/*
 * Draws the icon in code at three pixel sizes and gathers the drawings into one QIcon, which picks
 * among them by the size asked for.
 */
#include "toolkit/RuntimeIcon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace korvane::RuntimeIcon {

namespace {

// A rounded blue square with a white disc in its middle, at one size.
QPixmap drawn(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area outside the rounded corners must be cleared
    // first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal corner = side / 5.0;
    QPainterPath square;
    square.addRoundedRect(QRectF(0.5, 0.5, side - 1.0, side - 1.0), corner, corner);
    painter.fillPath(square, QColor(0x1F, 0x5F, 0xBF));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(side * 0.3, side * 0.3, side * 0.4, side * 0.4));
    // Painting must have ended before the image is turned into a pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QIcon icon() {
    QIcon result;
    for (int side : {16, 32, 48})
        result.addPixmap(drawn(side));
    return result;
}

} // namespace korvane::RuntimeIcon
