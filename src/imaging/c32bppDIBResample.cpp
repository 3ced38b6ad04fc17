// The engine's own source copies: mirrored copies and resampling by nearest pixel or bilinear.
#include "imaging/BilinearSample.h"
#include "imaging/PixelBlock.h"
#include "imaging/PixelView.h"
#include "imaging/c32bppDIB.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace korvane {

namespace {

bool areaInside(int64_t x, int64_t y, int64_t width, int64_t height, int64_t imageWidth,
                int64_t imageRows) {
    return x >= 0 && y >= 0 && width >= 1 && height >= 1 && x + width <= imageWidth &&
           y + height <= imageRows;
}

// Where the bilinear sample of one output column or row lies: the first source index, the
// weight of the next one, and whether the next one exists (not at the area's last index).
struct Tap {
    int32_t index;
    double frac;
    int32_t next; // 0 or 1: the neighbour's distance in pixels
};

Tap bilinearTap(double position, int32_t first, int32_t last) {
    // Also keeps a rounding slip at the far edge, and a target offset, inside the area.
    if (position >= last) return {last, 0.0, 0};
    if (position < first) return {first, 0.0, 1};
    // Here the position is not negative, so truncation rounds down.
    const int32_t index = int32_t(position);
    return {index, position - index, 1};
}

} // namespace

bool c32bppDIB::MirrorPixels(int32_t& SrcX, int32_t& SrcY, int32_t SrcWidth, int32_t SrcHeight,
                             int32_t& DestWidth, int32_t& DestHeight, PixelBlock& block,
                             c32bppDIB* target, float& LightAdjustment) const {
    if (DestWidth >= 0 && DestHeight >= 0) return false;
    // The area must lie inside the image, and a target must be exactly the area's size.
    if (!areaInside(SrcX, SrcY, SrcWidth, SrcHeight, m_width, m_height)) return false;
    if (target && (target == this || target->m_width != SrcWidth || target->m_height != SrcHeight))
        return false;
    const bool flipX = DestWidth < 0, flipY = DestHeight < 0;
    uint8_t* out = nullptr;
    if (target) {
        out = target->m_pixels.data();
    } else {
        block.reset(SrcWidth, SrcHeight);
        out = block.bits();
    }
    const int64_t rowBytes = int64_t(SrcWidth) * 4;
    // Output row k from the top shows image row SrcY + k of the flipped picture.
    for (int32_t k = 0; k < SrcHeight; ++k) {
        const int32_t imageTopRow = flipY ? m_height - 1 - SrcY - k : SrcY + k;
        const int32_t firstCol = flipX ? m_width - 1 - SrcX : SrcX;
        const uint8_t* in =
            m_pixels.data() + (int64_t(m_height - 1 - imageTopRow) * m_width + firstCol) * 4;
        uint8_t* dst = out + int64_t(SrcHeight - 1 - k) * rowBytes;
        if (!flipX) {
            std::memcpy(dst, in, size_t(rowBytes));
            continue;
        }
        for (int32_t j = 0; j < SrcWidth; ++j, in -= 4, dst += 4)
            std::memcpy(dst, in, 4);
    }
    SrcX = 0;
    SrcY = 0;
    DestWidth = std::abs(DestWidth);
    DestHeight = std::abs(DestHeight);
    if (!target && LightAdjustment != 0) {
        AdjustLightness(nullptr, LightAdjustment, block);
        LightAdjustment = 0;
    }
    return true;
}

bool c32bppDIB::StretchPixels(PixelBlock& output, PixelBlock& input, c32bppDIB* target,
                              int32_t SrcX, int32_t SrcY, int32_t SrcWidth, int32_t SrcHeight,
                              int32_t DestX, int32_t DestY, int32_t& DestWidth, int32_t& DestHeight,
                              float& LightAdjustment) const {
    if (SrcWidth == 0) SrcWidth = m_width;
    if (SrcHeight == 0) SrcHeight = m_height;
    const PixelView src =
        input.empty() ? pixelView() : PixelView{input.bits(), input.width(), input.height()};
    if (src.empty() || !areaInside(SrcX, SrcY, SrcWidth, SrcHeight, src.width, src.rows))
        return false;
    if (target == this || (target && target->m_pixels.empty())) return false;

    int64_t outW = 0, outH = 0, ox = 0, oy = 0;
    double xs = 0, ys = 0;
    if (!target) {
        outW = std::abs(int64_t(DestWidth));
        outH = std::abs(int64_t(DestHeight));
        if (outW < 1 || outH < 1) return false;
        xs = double(SrcWidth) / double(outW);
        ys = double(SrcHeight) / double(outH);
        if (DestX < 0) {
            outW += DestX;
            ox = -int64_t(DestX);
        }
        if (DestY < 0) outH += DestY;
    } else {
        outW = target->m_width;
        outH = target->m_height;
        xs = double(SrcWidth) / double(outW);
        ys = double(SrcHeight) / double(outH);
        ox = DestX;
        oy = DestY;
    }
    if (outW < 1 || outH < 1) return false;

    uint8_t* out = nullptr;
    if (target) {
        out = target->m_pixels.data();
    } else {
        output.reset(int32_t(outW), int32_t(outH));
        out = output.bits();
    }
    const int32_t b0 = src.rows - SrcHeight - SrcY;
    const int32_t lastCol = SrcX + SrcWidth - 1, lastRow = b0 + SrcHeight - 1;

    if (!m_highQuality) {
        // Every index is kept inside the area, also for a target offset that reaches past it.
        std::vector<int32_t> columns{};
        columns.resize(size_t(outW));
        for (int64_t x = 0; x < outW; ++x)
            columns[size_t(x)] =
                std::clamp(SrcX + int32_t(std::floor(double(x + ox) * xs)), SrcX, lastCol);
        for (int64_t y = 0; y < outH; ++y) {
            const int32_t row =
                std::clamp(b0 + int32_t(std::floor(double(y + oy) * ys)), b0, lastRow);
            const auto* in = reinterpret_cast<const uint32_t*>(src.at(0, row));
            auto* dst = reinterpret_cast<uint32_t*>(out + y * outW * 4);
            for (int64_t x = 0; x < outW; ++x)
                dst[x] = in[columns[size_t(x)]];
        }
    } else {
        std::vector<Tap> columns{};
        columns.resize(size_t(outW));
        for (int64_t x = 0; x < outW; ++x)
            columns[size_t(x)] = bilinearTap(double(x + ox) * xs + SrcX, SrcX, lastCol);
        for (int64_t y = 0; y < outH; ++y) {
            const Tap rowTap = bilinearTap(double(y + oy) * ys + b0, b0, lastRow);
            const uint8_t* lower = src.at(0, rowTap.index);
            const uint8_t* upper = lower + int64_t(rowTap.next) * src.width * 4;
            const double fy = rowTap.frac;
            uint8_t* dst = out + y * outW * 4;
            for (int64_t x = 0; x < outW; ++x, dst += 4) {
                const Tap& c = columns[size_t(x)];
                const double fx = c.frac;
                const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy);
                const double w01 = (1 - fx) * fy, w11 = fx * fy;
                const uint8_t* p00 = lower + int64_t(c.index) * 4;
                const uint8_t* p01 = upper + int64_t(c.index) * 4;
                bilinearSample(p00, p00 + c.next * 4, p01, p01 + c.next * 4, w00, w10, w01, w11,
                               dst);
            }
        }
    }
    DestWidth = int32_t(outW);
    DestHeight = int32_t(outH);
    input.clear();
    if (!target && LightAdjustment != 0) {
        AdjustLightness(nullptr, LightAdjustment, output);
        LightAdjustment = 0;
    }
    return true;
}

} // namespace korvane
