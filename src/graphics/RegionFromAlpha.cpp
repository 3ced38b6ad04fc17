/*
 * Turns the pixels of an image whose alpha is not 0 into a QRegion. Rows are scanned from the top
 * into one-row rectangles, which are merged into bands and handed to the region in one go. If that
 * build is refused and the list is long enough to split, the region is united from overlapping
 * batches instead. The bounding-box style skips the rectangles and only tracks the outermost
 * columns and rows. An adjustable limit on the rectangles per build is shared by all callers.
 */
#include "graphics/RegionFromAlpha.h"

#include "graphics/RasterImage.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace korvane::regions {

namespace {

// Atomic, so the limit can be changed while another thread is building a region.
std::atomic<size_t> g_maxRectsPerCall{std::numeric_limits<size_t>::max()};

// The alpha byte of column x in the row counted from the top.
inline const uint8_t* topRowAlpha(const RasterImage& image, int32_t y) {
    // Memory holds the bottom row first, and alpha is the fourth byte of a pixel. Callers step 4
    // bytes to reach the next column's alpha.
    return image.bits() + size_t(image.height() - 1 - y) * size_t(image.rowBytes()) + 3;
}

// The first and last columns of row y whose alpha is not 0, searched from both ends; false when
// the row has none.
bool rowExtent(const RasterImage& image, int32_t y, int32_t& first, int32_t& last) {
    const uint8_t* alpha = topRowAlpha(image, y);
    first = 0;
    while (first < image.width() && alpha[size_t(first) * 4] == 0)
        ++first;
    if (first == image.width()) return false;
    last = image.width() - 1;
    // The search can stop at first, whose alpha is known not to be 0, so a row with a single such
    // pixel gives last == first.
    while (last > first && alpha[size_t(last) * 4] == 0)
        --last;
    return true;
}

// Rectangles of one row each, in scan order, merged into bands: consecutive rows with the same
// spans become one taller band. That is the form a region keeps, so the result compares equal
// to the same area built any other way.
std::vector<QRect> bands(const std::vector<QRect>& rects, size_t first, size_t last) {
    // Requires first <= last < rects.size(), which regionFromRects checks before calling.
    std::vector<QRect> out;
    out.reserve(last - first + 1);
    size_t previousBand = 0; // start of the last band in out
    size_t previousCount = 0;
    for (size_t i = first; i <= last;) {
        size_t end = i;
        while (end <= last && rects[end].top() == rects[i].top())
            ++end;
        const size_t count = end - i;
        // previousCount starts at 0 and count is at least 1, so the first row never merges and out
        // is not read while it is empty. A row must also lie directly below the band, so a gap of
        // one empty row starts a new one.
        bool merged = previousCount == count && out[previousBand].bottom() + 1 == rects[i].top();
        for (size_t k = 0; merged && k < count; ++k)
            merged = out[previousBand + k].left() == rects[i + k].left() &&
                     out[previousBand + k].right() == rects[i + k].right();
        if (merged) {
            // Only the bottom edges move. Two rows that both span columns 2 to 4 become one
            // rectangle of height 2.
            for (size_t k = 0; k < count; ++k)
                out[previousBand + k].setBottom(rects[i + k].bottom());
        } else {
            previousBand = out.size();
            previousCount = count;
            out.insert(out.end(), rects.begin() + ptrdiff_t(i), rects.begin() + ptrdiff_t(end));
        }
        i = end;
    }
    return out;
}

} // namespace

void setMaxRectsPerCall(size_t limit) {
    g_maxRectsPerCall = limit;
}

std::vector<QRect> alphaRects(const RasterImage& image, int32_t style) {
    std::vector<QRect> rects;
    for (int32_t y = 0; y < image.height(); ++y) {
        if (style == 1) {
            int32_t first = 0, last = 0;
            if (rowExtent(image, y, first, last)) rects.emplace_back(first, y, last - first + 1, 1);
            continue;
        }
        const uint8_t* alpha = topRowAlpha(image, y);
        // -1 means that no run is open. Alpha values 0, 5, 5, 0, 7 give a run at column 1 of width
        // 2 and one at column 4 of width 1.
        int32_t start = -1;
        for (int32_t x = 0; x < image.width(); ++x) {
            const bool inside = alpha[size_t(x) * 4] != 0;
            if (inside && start < 0) start = x;
            if (!inside && start >= 0) {
                rects.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
        // A run that reaches the right edge meets no transparent pixel to close it, so it is
        // closed here.
        if (start >= 0) rects.emplace_back(start, y, image.width() - start, 1);
    }
    return rects;
}

QRegion regionFromRects(const std::vector<QRect>& rects, size_t first, size_t last) {
    // first > last is tested first, so the unsigned subtraction cannot wrap. The limit applies to
    // the rectangles passed in, not to the fewer bands they may merge into.
    if (first > last || last >= rects.size() || last - first + 1 > g_maxRectsPerCall) return {};
    const std::vector<QRect> banded = bands(rects, first, last);
    if (banded.size() > size_t(std::numeric_limits<int>::max())) return {};
    QRegion region;
    region.setRects(banded.data(), int(banded.size()));
    return region;
}

std::vector<std::pair<size_t, size_t>> rectBatches(size_t last) {
    std::vector<std::pair<size_t, size_t>> batches;
    for (size_t start = 0; start <= last; start += kRectBatch) {
        batches.emplace_back(start, std::min(start + kRectBatch, last));
        // Stops as soon as a batch reaches last. For last = 4000 the batches are 0..2000 and
        // 2000..4000; without this a needless 4000..4000 would follow.
        if (start + kRectBatch >= last) break;
    }
    return batches;
}

QRegion regionFromRectBatches(const std::vector<QRect>& rects, size_t last) {
    QRegion result;
    for (const auto& [first, end] : rectBatches(last)) {
        const QRegion part = regionFromRects(rects, first, end);
        // One refused batch gives up the whole result, so a caller never gets a region with a part
        // missing. The rectangle shared by two batches does no harm in a union.
        if (part.isEmpty()) return {};
        result = result.united(part);
    }
    return result;
}

QRegion regionFromAlpha(const RasterImage& image, int32_t style) {
    if (!image.hasAlpha()) return QRegion(0, 0, image.width(), image.height());
    if (image.width() < 1 || image.height() < 1) return {};
    if (style == 0) {
        // left starts past the last column and right before the first, so the first row with a
        // visible pixel replaces both. top keeps the first such row and bottom the latest.
        int32_t left = image.width(), right = -1, top = -1, bottom = -1;
        for (int32_t y = 0; y < image.height(); ++y) {
            int32_t first = 0, last = 0;
            if (!rowExtent(image, y, first, last)) continue;
            left = std::min(left, first);
            right = std::max(right, last);
            if (top < 0) top = y;
            bottom = y;
        }
        if (top < 0) return {};
        return QRegion(left, top, right - left + 1, bottom - top + 1);
    }
    const std::vector<QRect> rects = alphaRects(image, style);
    if (rects.empty()) return {};
    QRegion region = regionFromRects(rects, 0, rects.size() - 1);
    // The list is not empty here, so an empty region means a refusal. Up to 2000 rectangles would
    // form a single batch equal to the refused list, so a retry would gain nothing.
    if (region.isEmpty() && rects.size() > kRectBatch)
        region = regionFromRectBatches(rects, rects.size() - 1);
    return region;
}

} // namespace korvane::regions
