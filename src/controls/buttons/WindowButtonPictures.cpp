// The window button's two pictures: which one is drawn where and how in each look (full colour,
// grey, blended with the face, or as one-colour silhouettes), the special effect behind a
// picture, and the one routine every picture goes through, which leaves the mask colour out.

#include "controls/buttons/ButtonCanvas.h"
#include "controls/buttons/WindowButton.h"
#include "core/Conversions.h"
#include "toolkit/ColourKit.h"

#include <QPainter>

namespace korvane {

namespace {

constexpr int kUp = 0;
constexpr int kDown = 1;
// A pixel whose channels sum to more than this counts as light: dark-only silhouettes skip it.
constexpr int kLightChannelSum = 384;

int32_t fromPixel(QRgb pixel) {
    return ColourKit::rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

} // namespace

void WindowButton::drawMaskedPicture(QImage& target, QPoint at, QSize size, const QImage& picture,
                                     const MaskedDrawing& how) {
    if (size.isEmpty()) return;
    // The picture over the mask colour in the drawing's size: what it does not cover, and its
    // transparent pixels, are the mask colour.
    QImage source(size, QImage::Format_RGB32);
    source.fill(ColourKit::toPixel(how.maskColour));
    if (!picture.isNull()) {
        QPainter painter(&source);
        painter.drawImage(0, 0, picture);
    }
    const QRect area = QRect(at, size).intersected(target.rect());
    if (area.isEmpty()) return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied &&
        target.format() != QImage::Format_ARGB32 && target.format() != QImage::Format_RGB32)
        target = target.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y - at.y()));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = from[x - at.x()];
            if (how.skipColour >= 0 && fromPixel(pixel) == how.skipColour) continue;
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            if (how.brush >= 0) {
                if (how.darkOnly && r + g + b > kLightChannelSum) continue;
                to[x] = ColourKit::toPixel(how.brush);
            } else if (how.greyscale) {
                const double red = conv::roundHalfEven(0.3 * r);
                const int grey = int(conv::roundHalfEven(red + 0.59 * g + 0.11 * b));
                to[x] = qRgb(grey, grey, grey);
            } else if (how.blend) {
                const QRgb under = to[x];
                to[x] = qRgb((2 * r + qRed(under)) / 3, (2 * g + qGreen(under)) / 3,
                             (2 * b + qBlue(under)) / 3);
            } else {
                to[x] = qRgb(r, g, b);
            }
        }
    }
}

void WindowButton::measurePicture() {
    if (m_pictureNormal.Type() == Picture::None) {
        m_pictureWidth = m_pictureHeight = 0;
        return;
    }
    m_pictureWidth = std::max(Picture::HimetricToPixels(m_pictureNormal.Width()), 0);
    m_pictureHeight = std::max(Picture::HimetricToPixels(m_pictureNormal.Height()), 0);
}

void WindowButton::drawPicture(ButtonCanvas& canvas, const Picture& picture, QPoint at,
                               const MaskedDrawing& how) {
    MaskedDrawing drawing = how;
    drawing.maskColour = m_palette.mask;
    drawing.skipColour = m_useMaskColor ? m_palette.mask : -1;
    canvas.painter().end();
    drawMaskedPicture(m_face, at, QSize(m_pictureWidth, m_pictureHeight), pictureImage(picture),
                      drawing);
    canvas.painter().begin(&m_face);
}

void WindowButton::drawPictureEffect(ButtonCanvas& canvas, int offset, const Picture& picture) {
    if (m_specialEffect <= 0) return;
    int32_t base = m_palette.face;
    if (m_buttonType == 3)
        base = m_palette.gradientBase;
    else if (offset == -1 && m_colorScheme != 2)
        base = m_palette.hoverFill;
    const bool engraved = m_specialEffect == 2;
    MaskedDrawing silhouette;
    silhouette.brush = shiftColour(base, engraved ? 40 : -40, false, m_softBevel);
    drawPicture(canvas, picture, QPoint(m_pictureX + 1 + offset, m_pictureY + 1 + offset),
                silhouette);
    if (m_specialEffect > 2) return;
    silhouette.brush = shiftColour(base, engraved ? -40 : 40, false, m_softBevel);
    drawPicture(canvas, picture, QPoint(m_pictureX - 1 + offset, m_pictureY - 1 + offset),
                silhouette);
}

void WindowButton::drawPictures(ButtonCanvas& canvas, int mode) {
    // Without the normal picture nothing is drawn, whatever the hover picture holds.
    if (m_pictureNormal.Type() == Picture::None) return;
    const Picture& normal = m_pictureNormal;
    const bool hasOver = m_pictureOver.Type() != Picture::None;
    const QPoint at(m_pictureX, m_pictureY);
    const QPoint shifted = at + QPoint(1, 1);
    const MaskedDrawing plain;
    auto silhouette = [](int32_t colour, bool darkOnly) {
        MaskedDrawing drawing;
        drawing.brush = colour;
        drawing.darkOnly = darkOnly;
        return drawing;
    };
    const int type = m_buttonType;
    if (mode == kUp) {
        if (!m_isOver) {
            drawPictureEffect(canvas, 0, normal);
            MaskedDrawing resting;
            resting.greyscale = m_useGreyscale;
            resting.blend = type == 9;
            drawPicture(canvas, normal, at, resting);
        } else if (type == 9) {
            // Lifted: a shadow below right, the picture above left.
            drawPictureEffect(canvas, -1, normal);
            drawPicture(canvas, normal, shifted, silhouette(m_palette.shadow, false));
            drawPicture(canvas, normal, at - QPoint(1, 1), plain);
        } else {
            const Picture& shown = hasOver ? m_pictureOver : normal;
            drawPictureEffect(canvas, 0, shown);
            drawPicture(canvas, shown, at, plain);
        }
    } else if (mode == kDown) {
        if (hasOver && type != 9) {
            drawPicture(canvas, m_pictureOver, type == 5 ? at : shifted, plain);
        } else if (type == 5 || type == 9) {
            drawPictureEffect(canvas, 0, normal);
            drawPicture(canvas, normal, at, plain);
        } else {
            drawPictureEffect(canvas, 1, normal);
            drawPicture(canvas, normal, shifted, plain);
        }
    } else if (type == 5 || type == 6 || type == 9) {
        const int32_t colour =
            type == 9 ? shiftColour(m_palette.shadow, 13, false, m_softBevel) : m_palette.shadow;
        drawPicture(canvas, normal, at, silhouette(colour, true));
    } else if (type == 3) {
        MaskedDrawing grey;
        grey.greyscale = true;
        drawPicture(canvas, normal, shifted, grey);
    } else {
        // Etched: a light silhouette below right under a dark one.
        drawPicture(canvas, normal, shifted, silhouette(m_palette.highlight, true));
        drawPicture(canvas, normal, at, silhouette(m_palette.shadow, true));
    }
    // A caption behind which the picture lies is drawn again over it.
    if (m_picturePosition == 4) drawCaption(canvas, m_captionState);
}

} // namespace korvane
