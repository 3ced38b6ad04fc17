// The bridge's drawing: the engine's images drawn with Qt's painter.
#include "graphics/ColorMatrix.h"
#include "graphics/DeviceContext.h"
#include "graphics/QtImageBridge.h"
#include "graphics/RasterImage.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace korvane {

bool QtImageBridge::render(const RasterImage& image, DeviceContext* context,
                           const RenderRequest& request, bool smooth, int32_t token) {
    if (request.opacity == 0) return true;
    if (token == 0 && !start(token)) return false;
    if (!image.hasImage() || !context || !context->isDrawable()) return false;

    // The pixels lie bottom row first, so as a Qt image they show upside down: the picture is
    // upright when drawn flipped vertically, and a negative target height cancels that flip. The
    // source area is measured in the picture as flipped, so that an area and its mirror image
    // show the same pixels on every drawing path.
    const RenderArea& destination = request.target;
    const RenderArea& source = request.source;
    const bool flipX = destination.width < 0;
    const bool flipY = destination.height >= 0;
    const int64_t w = std::abs(int64_t(destination.width));
    const int64_t h = std::abs(int64_t(destination.height));
    const int32_t imageW = image.width(), imageH = image.height();
    QRect area(flipX ? imageW - source.x - source.width : source.x,
               flipY ? imageH - source.y - source.height : source.y, source.width, source.height);
    area &= QRect(0, 0, imageW, imageH);
    if (area.isEmpty() || w == 0 || h == 0) return false;

    const QImage stored(image.bits(), imageW, imageH, image.rowBytes(),
                        QImage::Format_ARGB32_Premultiplied);
    QImage picture = stored;
    QRect pictureArea = area;
    if (request.greyScale != RenderRequest::kColour || request.lightness != 0) {
        // The colour matrix works on a copy of the area; the image itself stays as it is.
        const auto matrix = ColorMatrix::forDrawing(request.greyScale, request.lightness, 1.0);
        picture = stored.copy(area);
        for (int row = 0; row < picture.height(); ++row)
            matrix.apply(picture.constScanLine(row), picture.scanLine(row), picture.width());
        pictureArea = picture.rect();
    }

    QRectF target(destination.x, destination.y, qreal(w), qreal(h));
    QTransform world;
    if (request.angle != 0) {
        // Turned about the rectangle's centre, taken with whole halves as the engine's own
        // turned drawing takes it, so both paths place a turned picture alike.
        const int64_t halfW = w / 2, halfH = h / 2;
        const qreal cx = qreal(destination.x + (flipX ? -halfW : halfW));
        const qreal cy = qreal(destination.y + (destination.height < 0 ? -halfH : halfH));
        target = QRectF(-qreal(halfW), -qreal(halfH), qreal(w), qreal(h));
        world = QTransform().rotate(request.angle) * QTransform::fromTranslate(cx, cy);
    }
    return context->drawImage(
        DeviceContext::mirrorWithin(target, flipX, flipY) * world, target, picture,
        QRectF(pictureArea), QPainter::CompositionMode_SourceOver,
        // The matrix's alpha scale: on premultiplied pixels it scales all four.
        request.opacity / 100.0, smooth);
}

} // namespace korvane
