// The bridge's drawing: Qt's painter stands where the design draws with GDI+.
#include "graphics/ColorMatrix.h"
#include "graphics/DeviceContext.h"
#include "graphics/QtImageBridge.h"
#include "graphics/RasterImage.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace korvane {

bool QtImageBridge::RenderGDIplus(const RasterImage& cHost, DeviceContext* hDC, float Angle,
                                  int32_t Opacity, int32_t DestX, int32_t DestY, int32_t DestWidth,
                                  int32_t DestHeight, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
                                  int32_t SrcHeight, bool HighQuality, int32_t GrayScale,
                                  int32_t GlobalToken, float LightAdjustment) {
    if (Opacity == 0) return true;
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
    const bool flipX = DestWidth < 0;
    const bool flipY = DestHeight >= 0;
    const int64_t w = std::abs(int64_t(DestWidth)), h = std::abs(int64_t(DestHeight));
    const int32_t imageW = cHost.Width(), imageH = cHost.Height();
    QRect area(flipX ? imageW - SrcX - SrcWidth : SrcX, flipY ? imageH - SrcY - SrcHeight : SrcY,
               SrcWidth, SrcHeight);
    area &= QRect(0, 0, imageW, imageH);
    if (area.isEmpty() || w == 0 || h == 0) return false;

    const QImage stored(cHost.BitsPointer(), imageW, imageH, cHost.scanWidth(),
                        QImage::Format_ARGB32_Premultiplied);
    QImage picture = stored;
    QRect pictureArea = area;
    if (GrayScale != -1 || LightAdjustment != 0) {
        // The colour matrix works on a copy of the area; the image itself stays as it is.
        const auto matrix = ColorMatrix::forDrawing(GrayScale, LightAdjustment, 1.0);
        picture = stored.copy(area);
        for (int row = 0; row < picture.height(); ++row)
            matrix.apply(picture.constScanLine(row), picture.scanLine(row), picture.width());
        pictureArea = picture.rect();
    }

    QRectF target(DestX, DestY, qreal(w), qreal(h));
    QTransform world;
    if (Angle != 0) {
        // Turned about the rectangle's centre, taken with whole halves as the design does.
        const int64_t halfW = w / 2, halfH = h / 2;
        const qreal cx = qreal(DestX + (flipX ? -halfW : halfW));
        const qreal cy = qreal(DestY + (DestHeight < 0 ? -halfH : halfH));
        target = QRectF(-qreal(halfW), -qreal(halfH), qreal(w), qreal(h));
        world = QTransform().rotate(Angle) * QTransform::fromTranslate(cx, cy);
    }
    return hDC->drawImage(DeviceContext::mirrorWithin(target, flipX, flipY) * world, target,
                          picture, QRectF(pictureArea), QPainter::CompositionMode_SourceOver,
                          // The matrix's alpha scale: on premultiplied pixels it scales all four.
                          Opacity / 100.0, HighQuality);
}

} // namespace korvane
