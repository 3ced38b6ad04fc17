#include "toolkit/PaintPictureArguments.h"

#include "toolkit/PictureLoader.h"
#include "toolkit/Twips.h"

namespace korvane {

PaintPictureArguments::PaintPictureArguments(const Picture& picture, float x, float y, float width,
                                             float height, float sx, float sy, float sw, float sh)
    : image(PictureLoader::toImage(picture)) {
    source =
        QRect(Twips::toPixels(sx), Twips::toPixels(sy), Twips::toPixels(sw), Twips::toPixels(sh));
    if (sw <= 0 || sh <= 0)
        source = QRect(Twips::toPixels(sx), Twips::toPixels(sy),
                       image.width() - Twips::toPixels(sx), image.height() - Twips::toPixels(sy));
    target = QRect(Twips::toPixels(x), Twips::toPixels(y), Twips::toPixels(width),
                   Twips::toPixels(height));
    if (width <= 0 || height <= 0) target.setSize(source.size());
}

} // namespace korvane
