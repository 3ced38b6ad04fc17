/*
 * Copies a Qt image into a raster with the row order reversed; a depth or size that does not match
 * leaves the raster untouched.
 */
#include "graphics/PixelRows.h"

#include "graphics/RasterImage.h"

#include <QImage>

#include <cstring>

namespace korvane {

void copyRowsBottomUp(const QImage& image, RasterImage& raster) {
    if (image.depth() != 32 || image.width() != raster.width() || image.height() != raster.height())
        return;
    const size_t rowBytes = size_t(raster.rowBytes());
    // With 10 rows, raster row 0 takes Qt's row 9.
    for (int32_t y = 0; y < raster.height(); ++y)
        std::memcpy(raster.bits() + size_t(y) * rowBytes,
                    image.constScanLine(raster.height() - 1 - y), rowBytes);
}

} // namespace korvane
