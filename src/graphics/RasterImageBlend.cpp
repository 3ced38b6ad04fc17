// The engine's own compositing of premultiplied pixels, and its lightness change.
#include "core/Conversions.h"
#include "graphics/DeviceContext.h"
#include "graphics/ImageReaderSupport.h"
#include "graphics/PixelBlock.h"
#include "graphics/PixelView.h"
#include "graphics/RasterImage.h"

#include <algorithm>
#include <array>

namespace korvane {

namespace {

PixelView viewOf(const PixelBlock& block) {
    return {block.bits(), block.width(), block.height()};
}

// Where one destination pixel's bytes lie and how many there are (3 on a captured device area,
// 4 in a target image, whose fourth byte is its alpha).
struct Destination {
    uint8_t* bits;
    int64_t stride; // bytes from one row to the one above it
    int32_t bytesPerPixel;
    uint8_t* at(int32_t x, int32_t yFromTop, int32_t height) const {
        return bits + (height - 1 - yFromTop) * stride + int64_t(x) * bytesPerPixel;
    }
};

struct GreyWeights {
    float red = 0, green = 0, blue = 0;
    uint8_t of(const uint8_t* s) const {
        const float g = float(s[0]) * blue + float(s[1]) * green + float(s[2]) * red;
        return uint8_t(std::clamp(conv::roundHalfEven(double(g)), 0.0, 255.0));
    }
};

// One byte of the blend; a result above 255 (a colour above its alpha) leaves the byte alone.
inline void store(uint8_t& byte, int32_t value) {
    if (value <= 255) byte = uint8_t(value);
}

// One pass over the rectangle: Grey chooses the colour rule, WithAlpha a target image's alpha
// byte; the opacity test is made once per pass, not per pixel.
template <bool Grey, bool WithAlpha>
void blendPass(const PixelView& src, int32_t srcX, int32_t srcYTop, const Destination& dst,
               int32_t dstX, int32_t dstYTop, int32_t dstRows, int32_t width, int32_t height,
               int32_t opacity, const GreyWeights& weights) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = src.at(srcX, src.rows - 1 - (srcYTop + y));
        uint8_t* d = dst.at(dstX, dstYTop + y, dstRows);
        for (int32_t x = 0; x < width; ++x, s += 4, d += dst.bytesPerPixel) {
            const int32_t a = s[3];
            if (a == 0) continue;
            std::array<int32_t, 3> colour = {s[0], s[1], s[2]};
            if constexpr (Grey) colour.fill(weights.of(s));
            if (opacity == 255) {
                if (a == 255) {
                    d[0] = uint8_t(colour[0]);
                    d[1] = uint8_t(colour[1]);
                    d[2] = uint8_t(colour[2]);
                    if constexpr (WithAlpha) d[3] = 255;
                    continue;
                }
                const int32_t keep = 255 - a;
                for (int c = 0; c < 3; ++c)
                    store(d[c], d[c] * keep / 255 + colour[c]);
                if constexpr (WithAlpha) store(d[3], d[3] * keep / 255 + a);
            } else {
                const int32_t inv = 255 - a * opacity / 255;
                for (int c = 0; c < 3; ++c)
                    store(d[c], (d[c] * inv + colour[c] * opacity) / 255);
                if constexpr (WithAlpha) store(d[3], (d[3] * inv + a * opacity) / 255);
            }
        }
    }
}

} // namespace

void RasterImage::adjustLightness(const RasterImage* source, float lightness, PixelBlock& block) {
    const uint8_t* in = nullptr;
    uint8_t* out = nullptr;
    int64_t count = 0;
    if (source) {
        if (source->m_pixels.empty()) return;
        block.reset(source->m_width, source->m_height);
        in = source->m_pixels.data();
        out = block.bits();
        count = int64_t(source->m_width) * source->m_height;
    } else {
        in = out = block.bits();
        count = int64_t(block.width()) * block.height();
    }
    if (!out) return;
    // The change of a colour byte depends on its alpha alone: one table per call.
    const float light = lightness / 100.0f * 255.0f;
    std::array<int32_t, 256> delta{};
    for (int32_t a = 1; a < 256; ++a)
        delta[a] = int32_t(conv::roundHalfEven(double(float(a) * light))) / 255;
    for (int64_t i = 0; i < count; ++i, in += 4, out += 4) {
        const int32_t a = in[3];
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c) {
            const int32_t v = in[c] + delta[a];
            out[c] = uint8_t(light > 0 ? std::min(v, a) : std::max(v, 0));
        }
        out[3] = uint8_t(a);
    }
}

bool RasterImage::blendPixels(DeviceContext* context, PixelBlock& source,
                              const RenderRequest& request, RasterImage* targetImage) const {
    if (source.empty() && request.lightness != 0) adjustLightness(this, request.lightness, source);
    const PixelView src = source.empty() ? pixelView() : viewOf(source);

    // Work in 64 bits: every cut below only shrinks the rectangle.
    int64_t sx = request.source.x, sy = request.source.y;
    int64_t dx = request.target.x, dy = request.target.y;
    int64_t w = request.target.width, h = request.target.height;
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (targetImage) {
        w = std::min<int64_t>(w, targetImage->m_width);
        h = std::min<int64_t>(h, targetImage->m_height);
    }
    if (w < 1 || h < 1 || src.empty()) {
        source.clear();
        return false;
    }
    // Nothing is read outside the source: a negative corner moves the rectangle with it, and the
    // rectangle ends at the source's edge.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    int64_t drawW = std::min<int64_t>(w, src.width - sx);
    int64_t drawH = std::min<int64_t>(h, src.rows - sy);

    GreyWeights weights;
    const bool grey = request.greyScale != RenderRequest::kColour;
    if (grey)
        ImageReaderSupport::greyWeights(request.greyScale, weights.red, weights.green,
                                        weights.blue);
    const int32_t opacity = std::clamp(request.opacity, 0, 100) * 255 / 100;
    auto run = [&](const Destination& dst, int64_t x, int64_t y, int64_t rows, int64_t cw,
                   int64_t ch) {
        if (cw < 1 || ch < 1) return;
        const bool alpha = dst.bytesPerPixel == 4;
        auto pass = !grey ? (alpha ? blendPass<false, true> : blendPass<false, false>)
                          : (alpha ? blendPass<true, true> : blendPass<true, false>);
        pass(src, int32_t(sx), int32_t(sy), dst, int32_t(x), int32_t(y), int32_t(rows), int32_t(cw),
             int32_t(ch), opacity, weights);
    };

    if (targetImage) {
        // Positions outside the target are skipped.
        const int64_t cw = std::min(drawW, targetImage->m_width - dx);
        const int64_t ch = std::min(drawH, targetImage->m_height - dy);
        if (targetImage == this) { // an image is never drawn into itself
            source.clear();
            return false;
        }
        const Destination dst{targetImage->m_pixels.data(), int64_t(targetImage->m_width) * 4, 4};
        run(dst, dx, dy, targetImage->m_height, cw, ch);
        source.clear();
        return true;
    }

    std::vector<uint8_t> captured;
    if (!context ||
        !context->captureRows24(int32_t(dx), int32_t(dy), int32_t(w), int32_t(h), captured)) {
        source.clear();
        return false;
    }
    const Destination dst{captured.data(), DeviceContext::rowBytes24(int32_t(w)), 3};
    run(dst, 0, 0, h, drawW, drawH);
    const bool written =
        context->writeRows24(int32_t(dx), int32_t(dy), int32_t(w), int32_t(h), captured.data());
    source.clear();
    return written;
}

} // namespace korvane
