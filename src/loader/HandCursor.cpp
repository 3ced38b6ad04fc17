#include "loader/HandCursor.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace korvane::HandCursor {

namespace {

QImage drawHand() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    // The pointing finger reaches the top left corner; the fist and three bent fingers below.
    hand.addRoundedRect(QRectF(0.5, 0.5, 5, 14), 2.5, 2.5);
    hand.addRoundedRect(QRectF(5, 7, 4.5, 9), 2, 2);
    hand.addRoundedRect(QRectF(9, 8, 4.5, 8), 2, 2);
    hand.addRoundedRect(QRectF(13, 9, 4, 8), 2, 2);
    hand.addRoundedRect(QRectF(0.5, 12, 16.5, 11), 4, 4);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(hand.simplified());
    painter.end();
    return image;
}

} // namespace

const Picture& picture() {
    // The drawing carries its own alpha, so the cursor needs no mask.
    static const Picture hand = Picture::fromIcon(drawHand(), QImage(), true);
    return hand;
}

} // namespace korvane::HandCursor
