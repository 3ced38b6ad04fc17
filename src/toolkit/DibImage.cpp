/*
 * Copies a bitmap's pixels into a QImage of its own, giving a null image when there is nothing to
 * copy.
 */
#include "toolkit/DibImage.h"

#include "graphics/RasterImage.h"

#include <cstring>

namespace korvane {

QImage imageFromDib(const RasterImage& dib) {
    const uint8_t* bits = dib.BitsPointer();
    if (bits == nullptr || dib.Width() <= 0 || dib.Height() <= 0) return QImage();
    QImage image(dib.Width(), dib.Height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    const size_t rowBytes = size_t(dib.scanWidth());
    // Rows are stored bottom-up: with height 3, image row 0 reads stored row 2.
    for (int y = 0; y < dib.Height(); ++y)
        std::memcpy(image.scanLine(y), bits + size_t(dib.Height() - 1 - y) * rowBytes, rowBytes);
    return image;
}

} // namespace korvane
