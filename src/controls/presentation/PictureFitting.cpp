/*
 * Scales a picture into a box without distorting it. fit fills an image of the box's size with the
 * colour first, then draws the picture over it where fittedRect says, so the margins are simply
 * fill left uncovered.
 */
#include "controls/presentation/PictureFitting.h"

#include "core/Conversions.h"
#include "toolkit/ColourKit.h"

#include <QPainter>

namespace korvane {

QRect PictureFitting::fittedRect(QSize picture, QSize box) {
    if (picture.isEmpty() || box.isEmpty()) return {};
    const double pictureRatio = double(picture.width()) / picture.height();
    const double boxRatio = double(box.width()) / box.height();
    double width = box.width();
    double height = box.height();
    // A 400x200 picture in a 100x100 box has ratio 2 against 1, so the width stays 100, the height
    // becomes 50 and top is 25.
    if (pictureRatio > boxRatio)
        height = conv::roundHalfEven(box.width() / pictureRatio);
    else
        width = conv::roundHalfEven(box.height() * pictureRatio);
    const int left = int(conv::roundHalfEven((box.width() - width) / 2));
    const int top = int(conv::roundHalfEven((box.height() - height) / 2));
    return QRect(left, top, int(width), int(height));
}

QImage PictureFitting::fit(const QImage& picture, QSize box, int32_t fillColour) {
    if (box.isEmpty()) return {};
    QImage result(box, QImage::Format_ARGB32_Premultiplied);
    result.fill(QColor::fromRgba(ColourKit::toPixel(ColourKit::translate(fillColour))));
    const QRect target = fittedRect(picture.size(), box);
    // Also reached by a very thin picture: 1000x1 in a 100x100 box rounds to height 0.
    if (target.isEmpty()) return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    return result;
}

} // namespace korvane
