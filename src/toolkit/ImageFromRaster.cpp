/*
 * Copies an engine raster into a separate QImage, giving a null image when there is nothing to
 * copy or no memory for it.
 */
#include "toolkit/ImageFromRaster.h"

#include "graphics/RasterImage.h"

#include <cstring>

namespace korvane {

QImage imageFromRaster(const RasterImage& raster) {
    const uint8_t* bits = raster.bits();
    if (bits == nullptr || raster.width() <= 0 || raster.height() <= 0) return QImage();
    QImage image(raster.width(), raster.height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    const size_t rowBytes = size_t(raster.rowBytes());
    // Rows swap ends: at height 3, image row 0 takes raster row 2.
    for (int y = 0; y < raster.height(); ++y)
        std::memcpy(image.scanLine(y), bits + size_t(raster.height() - 1 - y) * rowBytes, rowBytes);
    return image;
}

} // namespace korvane
