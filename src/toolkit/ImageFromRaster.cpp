#include "toolkit/ImageFromRaster.h"

#include "graphics/RasterImage.h"

#include <cstring>

namespace korvane {

QImage imageFromRaster(const RasterImage& raster) {
    const uint8_t* bits = raster.BitsPointer();
    if (bits == nullptr || raster.Width() <= 0 || raster.Height() <= 0) return QImage();
    QImage image(raster.Width(), raster.Height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    const size_t rowBytes = size_t(raster.scanWidth());
    for (int y = 0; y < raster.Height(); ++y)
        std::memcpy(image.scanLine(y), bits + size_t(raster.Height() - 1 - y) * rowBytes, rowBytes);
    return image;
}

} // namespace korvane
