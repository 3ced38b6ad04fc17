#include "graphics/PixelRows.h"

#include "graphics/RasterImage.h"

#include <QImage>

#include <cstring>

namespace korvane {

void copyRowsBottomUp(const QImage& image, RasterImage& dib) {
    if (image.depth() != 32 || image.width() != dib.Width() || image.height() != dib.Height())
        return;
    const size_t rowBytes = size_t(dib.scanWidth());
    for (int32_t y = 0; y < dib.Height(); ++y)
        std::memcpy(dib.BitsPointer() + size_t(y) * rowBytes,
                    image.constScanLine(dib.Height() - 1 - y), rowBytes);
}

} // namespace korvane
