/*
 * Converts twips to pixel rectangles, settling the source first because the target may borrow its
 * size.
 */
#include "toolkit/PaintPictureArguments.h"

#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"

namespace korvane {

PaintPictureArguments::PaintPictureArguments(const Picture& picture, float x, float y, float width,
                                             float height, float sourceX, float sourceY,
                                             float sourceWidth, float sourceHeight)
    : image(PictureLoader::toImage(picture)) {
    source = QRect(Twips::toPixels(sourceX), Twips::toPixels(sourceY), Twips::toPixels(sourceWidth),
                   Twips::toPixels(sourceHeight));
    // One missing size discards both, and the source then runs to the image's far edges: an image
    // 100 pixels wide with sourceX at pixel 20 gives a width of 80.
    if (sourceWidth <= 0 || sourceHeight <= 0)
        source = QRect(Twips::toPixels(sourceX), Twips::toPixels(sourceY),
                       image.width() - Twips::toPixels(sourceX),
                       image.height() - Twips::toPixels(sourceY));
    target = QRect(Twips::toPixels(x), Twips::toPixels(y), Twips::toPixels(width),
                   Twips::toPixels(height));
    // Here too, either size at zero or below replaces both.
    if (width <= 0 || height <= 0) target.setSize(source.size());
}

} // namespace korvane
