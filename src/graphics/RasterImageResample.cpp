// The engine's own source copies: mirrored copies and resampling by nearest pixel or bilinear.
#include "core/RowBands.h"
#include "graphics/BilinearFour.h"
#include "graphics/BilinearSample.h"
#include "graphics/PixelBlock.h"
#include "graphics/PixelView.h"
#include "graphics/RasterImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace korvane {

namespace {

// The parameters are 64-bit although callers pass 32-bit values, so x + width and y + height
// cannot overflow. An area that ends exactly at the image's edge fits; an empty one does not.
bool areaInside(int64_t x, int64_t y, int64_t width, int64_t height, int64_t imageWidth,
                int64_t imageRows) {
    return x >= 0 && y >= 0 && width >= 1 && height >= 1 && x + width <= imageWidth &&
           y + height <= imageRows;
}

// Where the bilinear samples of the output columns or rows lie: the first source index, the
// second one (the same at the area's last index, whose neighbour is not used) and the weight of
// the second.
struct Taps {
    std::vector<int32_t> near, far;
    std::vector<double> frac;
};

// Maps each output index i to the source position (i + offset) * scale + first and splits it into
// a whole index and a fraction. For 4 source columns stretched to 8 (scale 0.5, first 0, last 3),
// i = 3 gives position 1.5, so near 1, far 2, weight 0.5. At i = 7 the position 3.5 is past last,
// so near and far are both 3 with weight 0.
Taps bilinearTaps(int64_t count, int64_t offset, double scale, int32_t first, int32_t last) {
    Taps taps;
    taps.near.resize(size_t(count));
    taps.far.resize(size_t(count));
    taps.frac.resize(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        const double position = double(i + offset) * scale + first;
        int32_t index = first, next = 1;
        double frac = 0.0;
        // Also keeps a rounding slip at the far edge, and a target offset, inside the area.
        if (position >= last) {
            index = last;
            next = 0;
        } else if (position >= first) {
            // Here the position is not negative, so truncation rounds down.
            index = int32_t(position);
            frac = position - index;
        }
        taps.near[size_t(i)] = index;
        taps.far[size_t(i)] = index + next;
        taps.frac[size_t(i)] = frac;
    }
    return taps;
}

// Output columns from x on, four at a time while four are left; returns the first column not
// done.
KORVANE_AVX2 int64_t stretchRowFour(const uint8_t* lower, const uint8_t* upper, const Taps& columns,
                                    double fy, int64_t x, int64_t width, uint8_t* out) {
    const auto* low = reinterpret_cast<const uint32_t*>(lower);
    const auto* up = reinterpret_cast<const uint32_t*>(upper);
    const __m256d fyv = _mm256_set1_pd(fy);
    // The bound x + 4 <= width keeps the four-wide reads inside the tap arrays and the 16-byte
    // write inside the row. A width of 10 handles columns 0 to 7 here and returns 8, and the
    // caller finishes 8 and 9.
    for (; x + 4 <= width; x += 4) {
        const int32_t* near = &columns.near[size_t(x)];
        const int32_t* far = &columns.far[size_t(x)];
        const FourWeights w = bilinearWeights(_mm256_loadu_pd(&columns.frac[size_t(x)]), fyv);
        const __m128i pixels =
            bilinearFour(loadFour(low, near), loadFour(low, far), loadFour(up, near),
                         loadFour(up, far), w.w00, w.w10, w.w01, w.w11);
        // The unaligned store is needed because out + x * 4 is only known to lie on a pixel
        // boundary.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), pixels);
    }
    return x;
}

} // namespace

// Copies the area out of the mirrored picture, into the target if one is given and otherwise into
// block, then rewrites the request to describe that copy. Every false return comes before the
// first write, so the request and both outputs are then unchanged. False also means that no
// mirroring was asked for, so a caller must look at the signs of the target size to tell this from
// an area that does not fit.
bool RasterImage::mirrorPixels(RenderRequest& request, PixelBlock& block,
                               RasterImage* target) const {
    RenderArea& area = request.source;
    int32_t& destWidth = request.target.width;
    int32_t& destHeight = request.target.height;
    if (destWidth >= 0 && destHeight >= 0) return false;
    // The area must lie inside the image, and a target must be exactly the area's size.
    if (!areaInside(area.x, area.y, area.width, area.height, m_width, m_height)) return false;
    if (target &&
        (target == this || target->m_width != area.width || target->m_height != area.height))
        return false;
    const bool flipX = destWidth < 0, flipY = destHeight < 0;
    uint8_t* out = nullptr;
    if (target) {
        out = target->m_pixels.data();
    } else {
        block.reset(area.width, area.height);
        out = block.bits();
    }
    const int64_t rowBytes = int64_t(area.width) * 4;
    // Output row k from the top shows image row area.y + k of the flipped picture.
    for (int32_t k = 0; k < area.height; ++k) {
        // The area is measured in the flipped picture, so a flipped axis counts from the opposite
        // edge. With an image width of 10, area.x 2 and width 3, firstCol is 7 and the copy reads
        // columns 7, 6 and 5.
        const int32_t imageTopRow = flipY ? m_height - 1 - area.y - k : area.y + k;
        const int32_t firstCol = flipX ? m_width - 1 - area.x : area.x;
        const uint8_t* in =
            m_pixels.data() + (int64_t(m_height - 1 - imageTopRow) * m_width + firstCol) * 4;
        // Both buffers hold the bottom row first, so row k from the top goes to memory row
        // area.height - 1 - k.
        uint8_t* dst = out + int64_t(area.height - 1 - k) * rowBytes;
        if (!flipX) {
            std::memcpy(dst, in, size_t(rowBytes));
            continue;
        }
        for (int32_t j = 0; j < area.width; ++j, in -= 4, dst += 4)
            std::memcpy(dst, in, 4);
    }
    // The copy holds just the area, so its corner is now (0, 0). The positive sizes keep later
    // steps from mirroring a second time.
    area.x = 0;
    area.y = 0;
    destWidth = std::abs(destWidth);
    destHeight = std::abs(destHeight);
    // Lightness is cleared once it is in the block's pixels, or a later step would apply it again.
    // With a target it stays in the request, since it has not been applied.
    if (!target && request.lightness != 0) {
        adjustLightness(nullptr, request.lightness, block);
        request.lightness = 0;
    }
    return true;
}

// Scales the source area into output, or over the whole of target if one is given. The pixels come
// from input when it holds any, else from this image. On success the request carries the size
// produced and input is emptied; a false return leaves both as they were.
bool RasterImage::stretchPixels(PixelBlock& output, PixelBlock& input, RasterImage* target,
                                RenderRequest& request) const {
    int32_t srcX = request.source.x, srcY = request.source.y;
    int32_t srcWidth = request.source.width, srcHeight = request.source.height;
    const int32_t destX = request.target.x, destY = request.target.y;
    int32_t& destWidth = request.target.width;
    int32_t& destHeight = request.target.height;
    // A size of 0 takes the image's full size. When the image itself is the source, this passes
    // the area check only if the corner on that axis is 0.
    if (srcWidth == 0) srcWidth = m_width;
    if (srcHeight == 0) srcHeight = m_height;
    const PixelView src =
        input.empty() ? pixelView() : PixelView{input.bits(), input.width(), input.height()};
    if (src.empty() || !areaInside(srcX, srcY, srcWidth, srcHeight, src.width, src.rows))
        return false;
    // Writing into this image would overwrite pixels that are still to be read.
    if (target == this || (target && target->m_pixels.empty())) return false;

    int64_t outW = 0, outH = 0, ox = 0, oy = 0;
    double xs = 0, ys = 0;
    if (!target) {
        outW = std::abs(int64_t(destWidth));
        outH = std::abs(int64_t(destHeight));
        if (outW < 1 || outH < 1) return false;
        // The scale comes from the full requested size, before any clipping, so cutting off a part
        // does not change the magnification.
        xs = double(srcWidth) / double(outW);
        ys = double(srcHeight) / double(outH);
        // Columns left of the destination are not produced. A width of 100 at x = -30 gives 70
        // columns, and ox = 30 makes the first one sample where column 30 of the full stretch
        // would.
        if (destX < 0) {
            outW += destX;
            ox = -int64_t(destX);
        }
        // Rows above the destination are the last ones in memory, so shortening the height drops
        // them and oy can stay 0.
        if (destY < 0) outH += destY;
    } else {
        outW = target->m_width;
        outH = target->m_height;
        xs = double(srcWidth) / double(outW);
        ys = double(srcHeight) / double(outH);
        ox = destX;
        oy = destY;
    }
    if (outW < 1 || outH < 1) return false;

    uint8_t* out = nullptr;
    if (target) {
        out = target->m_pixels.data();
    } else {
        output.reset(int32_t(outW), int32_t(outH));
        out = output.bits();
    }
    // Turns the area's top-based y into memory rows, which start at the bottom. With 100 rows,
    // srcY 10 and srcHeight 20, b0 is 70 and lastRow 89, which is the area's top row.
    const int32_t b0 = src.rows - srcHeight - srcY;
    const int32_t lastCol = srcX + srcWidth - 1, lastRow = b0 + srcHeight - 1;

    if (!m_highQualityInterpolation) {
        // Every index is kept inside the area, also for a target offset that reaches past it.
        std::vector<int32_t> columns{};
        columns.resize(size_t(outW));
        // The column choice is the same for every row, so it is worked out once. Four columns
        // stretched to eight give 0, 0, 1, 1, 2, 2, 3, 3.
        for (int64_t x = 0; x < outW; ++x)
            columns[size_t(x)] =
                std::clamp(srcX + int32_t(std::floor(double(x + ox) * xs)), srcX, lastCol);
        // Each output row writes only its own outW * 4 bytes and the shared tables are only read,
        // so the bands do not depend on each other's order.
        forEachRowBand(int32_t(outH), outW, [&](int32_t firstRow, int32_t endRow) {
            for (int64_t y = firstRow; y < endRow; ++y) {
                const int32_t row =
                    std::clamp(b0 + int32_t(std::floor(double(y + oy) * ys)), b0, lastRow);
                const auto* in = reinterpret_cast<const uint32_t*>(src.at(0, row));
                auto* dst = reinterpret_cast<uint32_t*>(out + y * outW * 4);
                for (int64_t x = 0; x < outW; ++x)
                    dst[x] = in[columns[size_t(x)]];
            }
        });
    } else {
        const Taps columns = bilinearTaps(outW, ox, xs, srcX, lastCol);
        const Taps rows = bilinearTaps(outH, oy, ys, b0, lastRow);
        // The AVX2 row function may run only where the processor supports it; otherwise the loop
        // below starts at column 0 and does the whole row.
        const bool four = vectorSamplingAvailable();
        forEachRowBand(int32_t(outH), outW, [&](int32_t firstRow, int32_t endRow) {
            for (int64_t y = firstRow; y < endRow; ++y) {
                const uint8_t* lower = src.at(0, rows.near[size_t(y)]);
                const uint8_t* upper = src.at(0, rows.far[size_t(y)]);
                const double fy = rows.frac[size_t(y)];
                uint8_t* dst = out + y * outW * 4;
                int64_t x = four ? stretchRowFour(lower, upper, columns, fy, 0, outW, dst) : 0;
                for (; x < outW; ++x) {
                    const double fx = columns.frac[size_t(x)];
                    const int64_t near = columns.near[size_t(x)], far = columns.far[size_t(x)];
                    // The four weights add up to 1. With fx 0.25 and fy 0.5 they are 0.375, 0.125,
                    // 0.375 and 0.125.
                    bilinearSample(lower + near * 4, lower + far * 4, upper + near * 4,
                                   upper + far * 4, (1 - fx) * (1 - fy), fx * (1 - fy),
                                   (1 - fx) * fy, fx * fy, dst + x * 4);
                }
            }
        });
    }
    destWidth = int32_t(outW);
    destHeight = int32_t(outH);
    // src may point into input, so it can be emptied only after the last row has been sampled.
    input.clear();
    if (!target && request.lightness != 0) {
        adjustLightness(nullptr, request.lightness, output);
        request.lightness = 0;
    }
    return true;
}

} // namespace korvane
