#pragma once

#include "QImagePrinter.h"
#include "graphics/ImagingCapabilities.h"
#include "graphics/RasterImage.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>

namespace korvane::test {

using Bgra = std::array<int, 4>;

// Pixels of an engine image addressed from the top row, as the drawing members count them.
inline uint8_t* imagePixel(RasterImage& raster, int x, int yFromTop) {
    return raster.bits() + ((raster.height() - 1 - yFromTop) * raster.width() + x) * 4;
}
inline void setImagePixel(RasterImage& raster, int x, int yFromTop, Bgra v) {
    uint8_t* p = imagePixel(raster, x, yFromTop);
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v[size_t(i)]);
}
inline Bgra imageAt(RasterImage& raster, int x, int yFromTop) {
    const uint8_t* p = imagePixel(raster, x, yFromTop);
    return {p[0], p[1], p[2], p[3]};
}
// An image of the given size in which every pixel tells its own position: blue is the column,
// green the row from the top, red 200, opaque.
inline void fillPositions(RasterImage& raster, int width, int height) {
    raster.create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setImagePixel(raster, x, y, {x, y, 200, 255});
}
inline void fillImage(RasterImage& raster, int width, int height, Bgra v) {
    raster.create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setImagePixel(raster, x, y, v);
}
// A pixel of a Qt image in the same byte order.
inline Bgra qAt(const QImage& image, int x, int y) {
    const uint8_t* p = image.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
inline QImage canvas(int width, int height, Bgra fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(fill[2], fill[1], fill[0], fill[3]));
    return image;
}

// Puts a capability profile in place for the images made while it lives.
class ProfileScope {
  public:
    explicit ProfileScope(bool bridgePresent, bool systemBlendByDefault = true) {
        ImagingCapabilities profile;
        profile.bridgePresent = bridgePresent;
        profile.systemBlendByDefault = systemBlendByDefault;
        ImagingCapabilities::setForTesting(profile);
    }
    ~ProfileScope() { ImagingCapabilities::resetForTesting(); }
};

} // namespace korvane::test
