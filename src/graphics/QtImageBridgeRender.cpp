// The bridge's drawing: Qt's painter stands where the design draws with GDI+.
#include "graphics/ColorMatrix.h"
#include "graphics/DeviceContext.h"
#include "graphics/QtImageBridge.h"
#include "graphics/RasterImage.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace korvane {

bool QtImageBridge::render(const RasterImage& cHost, DeviceContext* hDC,
                           const RenderRequest& request, bool HighQuality, int32_t GlobalToken) {
    if (request.opacity == 0) return true;
    int32_t token = GlobalToken;
    const bool ownToken = token == 0;
    if (ownToken && !InitializeGDIplus(token, false)) return false;
    struct Shutdown {
        int32_t& token;
        bool own;
        ~Shutdown() {
            if (own) InitializeGDIplus(token, true);
        }
    } shutdown{token, ownToken};

    if (cHost.Handle() == 0 || !hDC || !hDC->isDrawable()) return false;

    // The pixels lie bottom row first, so as a Qt image they show upside down: the picture is
    // upright when drawn flipped vertically, and a negative DestHeight cancels that flip. The
    // source area is measured in the picture as flipped, as the design's bitmap flip does it.
    const RenderArea& destination = request.target;
    const RenderArea& source = request.source;
    const bool flipX = destination.width < 0;
    const bool flipY = destination.height >= 0;
    const int64_t w = std::abs(int64_t(destination.width));
    const int64_t h = std::abs(int64_t(destination.height));
    const int32_t imageW = cHost.Width(), imageH = cHost.Height();
    QRect area(flipX ? imageW - source.x - source.width : source.x,
               flipY ? imageH - source.y - source.height : source.y, source.width, source.height);
    area &= QRect(0, 0, imageW, imageH);
    if (area.isEmpty() || w == 0 || h == 0) return false;

    const QImage stored(cHost.BitsPointer(), imageW, imageH, cHost.scanWidth(),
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
        // Turned about the rectangle's centre, taken with whole halves as the design does.
        const int64_t halfW = w / 2, halfH = h / 2;
        const qreal cx = qreal(destination.x + (flipX ? -halfW : halfW));
        const qreal cy = qreal(destination.y + (destination.height < 0 ? -halfH : halfH));
        target = QRectF(-qreal(halfW), -qreal(halfH), qreal(w), qreal(h));
        world = QTransform().rotate(request.angle) * QTransform::fromTranslate(cx, cy);
    }
    return hDC->drawImage(DeviceContext::mirrorWithin(target, flipX, flipY) * world, target,
                          picture, QRectF(pictureArea), QPainter::CompositionMode_SourceOver,
                          // The matrix's alpha scale: on premultiplied pixels it scales all four.
                          request.opacity / 100.0, HighQuality);
}

} // namespace korvane
