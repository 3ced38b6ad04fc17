#pragma once

class QImage;

namespace korvane {

class RasterImage;

// Copies a 32-bit picture (top row first, as Qt keeps it) into an image of the same size, whose
// rows run from the bottom. The bytes are taken as they are: blue, green, red, alpha in memory.
void copyRowsBottomUp(const QImage& image, RasterImage& raster);

} // namespace korvane
