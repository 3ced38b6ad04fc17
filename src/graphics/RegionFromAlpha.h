#pragma once

#include <QRect>
#include <QRegion>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace korvane {

class RasterImage;

// Regions from an image's alpha: the area of the pixels whose alpha is not 0.
namespace regions {

// Style 1: one rectangle per row, from its first to its last such pixel. Style 2: one
// rectangle per run of such pixels. Rows from the top down, runs left to right; y counts from
// the picture's top row. The image must hold pixels.
std::vector<QRect> alphaRects(const RasterImage& image, int32_t style);

// The region of the image for a style (0 the bounding box, 1 and 2 as above); the whole image
// when its Alpha is False; empty when no pixel belongs to it.
QRegion regionFromAlpha(const RasterImage& image, int32_t style);

// The region of rects[first..last], which lie in scan order. Empty when the list is refused
// (see setMaxRectsPerCall).
QRegion regionFromRects(const std::vector<QRect>& rects, size_t first, size_t last);
// The region of rects[0..last] built from batches (see rectBatches); empty when one fails.
QRegion regionFromRectBatches(const std::vector<QRect>& rects, size_t last);
// The batches for rectangles 0..last: starting every 2000 rectangles, each reaching one
// rectangle into the next (0..2000, 2000..4000, ...), both ends included.
std::vector<std::pair<size_t, size_t>> rectBatches(size_t last);
inline constexpr size_t kRectBatch = 2000;

// The most rectangles one region build takes; more are refused. Unlimited here; a limit lets
// tests stand for systems that refuse long lists, which the batches are for.
void setMaxRectsPerCall(size_t limit);

} // namespace regions
} // namespace korvane
