/*
 * Draws one window button as a small picture: a flat box coloured by state, a dark rim and a
 * glyph. size() fixes the box for an icon style, and face() scales the glyph to that box.
 */
#include "windows/TitleBarButtonFaces.h"

#include <QPainter>

namespace korvane {

QSize TitleBarButtonFaces::size(int iconStyle) {
    switch (iconStyle) {
    case 0:
        return {16, 16};
    case 1:
        return {26, 18};
    default:
        return {20, 14};
    }
}

QImage TitleBarButtonFaces::face(Kind kind, int iconStyle, State state) {
    const QSize box = size(iconStyle);
    QImage image(box, QImage::Format_RGB32);
    QColor back(72, 72, 72);
    QColor glyph(255, 255, 255);
    if (state == State::Hover)
        back = kind == Kind::Close ? QColor(196, 43, 28) : QColor(96, 120, 170);
    if (state == State::Disabled) {
        back = QColor(128, 128, 128);
        glyph = QColor(176, 176, 176);
    }
    image.fill(back);
    QPainter painter(&image);
    painter.setPen(QColor(20, 20, 20));
    // A one-pixel pen makes an outline one pixel larger than the given width and height, so the
    // minus 1 keeps the right and bottom rim inside the image.
    painter.drawRect(0, 0, box.width() - 1, box.height() - 1);
    painter.setPen(QPen(glyph, 2));
    const int cx = box.width() / 2;
    const int cy = box.height() / 2;
    // Half the glyph's extent: 4 for the 16 x 16 and 26 x 18 boxes, 3 for 20 x 14.
    const int r = qMin(box.width(), box.height()) / 4;
    switch (kind) {
    case Kind::Close:
        painter.drawLine(cx - r, cy - r, cx + r, cy + r);
        painter.drawLine(cx - r, cy + r, cx + r, cy - r);
        break;
    case Kind::Minimise:
        painter.drawLine(cx - r, cy + r, cx + r, cy + r);
        break;
    case Kind::Maximise:
        painter.setPen(QPen(glyph, 1));
        painter.drawRect(cx - r, cy - r, 2 * r, 2 * r);
        painter.drawLine(cx - r, cy - r + 1, cx + r, cy - r + 1);
        break;
    }
    return image;
}

} // namespace korvane
