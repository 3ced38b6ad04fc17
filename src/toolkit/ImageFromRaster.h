#pragma once

#include <QImage>

namespace korvane {

class RasterImage;

// The engine's image (bottom row first) as a Qt image to draw with: premultiplied ARGB, top row
// first. An empty engine image gives a null image.
QImage imageFromRaster(const RasterImage& raster);

} // namespace korvane
