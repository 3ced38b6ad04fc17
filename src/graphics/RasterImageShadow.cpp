// The soft drop shadow of a picture: its alpha under a box blur, filled with one colour.
#include "graphics/RasterImage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace korvane {

std::unique_ptr<RasterImage> RasterImage::createDropShadow(int32_t blurDepth, int32_t color) const {
    if (m_pixels.empty()) return nullptr;
    const int32_t depth = std::clamp(blurDepth, 0, 10);
    const int32_t box = 2 * depth; // the box spans box + 1 pixels each way
    auto shadow = std::make_unique<RasterImage>();
    shadow->setBridgeToken(m_bridgeToken);
    // Every shadow pixel is written below.
    if (!shadow->createUnfilled(m_width + box, m_height + box)) return nullptr;

    const uint32_t red = uint32_t(color & 255);
    const uint32_t green = uint32_t((color / 256) & 255);
    const uint32_t blue = uint32_t((color / 65536) & 255);
    // The shadow pixel of each mean alpha: the colour premultiplied by it.
    std::array<std::array<uint8_t, 4>, 256> pixelOf{};
    for (uint32_t a = 0; a < 256; ++a)
        pixelOf[a] = {uint8_t(blue * a / 255), uint8_t(green * a / 255), uint8_t(red * a / 255),
                      uint8_t(a)};
    // Every shadow pixel is divided by the whole box, also at the edges, where the pixels
    // outside the picture count as transparent. A sum is at most 255 * 21 * 21 (under 2^17),
    // so multiplying by the reciprocal rounded up and dropping 32 bits gives the exact quotient:
    // the error, under 2^17 / 2^32, stays below the 1 / area that separates two quotients.
    const uint32_t area = uint32_t(box + 1) * uint32_t(box + 1);
    const uint64_t reciprocal = (uint64_t(1) << 32) / area + 1;

    // Shadow pixel (x, y), in memory rows, is the mean alpha of source columns x - box .. x and
    // rows y - box .. y. Column sums over the current rows move down one row at a time, and a
    // running sum of them moves along each row. The sums lie between box + 1 zero columns on
    // the left and box on the right, so that the running sum adds and drops a column at every
    // step without a test.
    std::vector<uint32_t> padded(size_t(m_width) + size_t(2 * box) + 1, 0);
    uint32_t* columnSums = padded.data() + box + 1;
    const auto rowAlpha = [this](int32_t row) {
        return m_pixels.data() + size_t(row) * size_t(m_width) * 4 + 3;
    };
    uint8_t* out = shadow->bits();
    const int32_t shadowWidth = shadow->width();
    for (int32_t y = 0; y < shadow->height(); ++y) {
        if (y < m_height) {
            const uint8_t* alpha = rowAlpha(y);
            for (int32_t x = 0; x < m_width; ++x)
                columnSums[x] += alpha[size_t(x) * 4];
        }
        const int32_t leaving = y - box - 1;
        if (leaving >= 0 && leaving < m_height) {
            const uint8_t* alpha = rowAlpha(leaving);
            for (int32_t x = 0; x < m_width; ++x)
                columnSums[x] -= alpha[size_t(x) * 4];
        }

        const uint32_t* entering = columnSums;
        const uint32_t* dropped = padded.data();
        uint32_t sum = 0;
        for (int32_t x = 0; x < shadowWidth; ++x, out += 4) {
            sum += entering[x] - dropped[x];
            const auto a = uint32_t((uint64_t(sum) * reciprocal) >> 32);
            std::memcpy(out, pixelOf[a].data(), 4);
        }
    }
    shadow->setHasAlpha(true);
    shadow->setImageType(7);
    return shadow;
}

} // namespace korvane
