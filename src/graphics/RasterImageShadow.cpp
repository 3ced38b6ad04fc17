// The soft drop shadow of a picture: its alpha under a box blur, filled with one colour.
#include "graphics/RasterImage.h"

#include <algorithm>

namespace korvane {

std::unique_ptr<RasterImage> RasterImage::createDropShadow(int32_t blurDepth, int32_t color) const {
    if (m_pixels.empty()) return nullptr;
    const int32_t depth = std::clamp(blurDepth, 0, 10);
    const int32_t box = 2 * depth; // the box spans box + 1 pixels each way
    auto shadow = std::make_unique<RasterImage>();
    shadow->setBridgeToken(m_bridgeToken);
    if (!shadow->create(m_width + box, m_height + box)) return nullptr;

    const uint8_t red = uint8_t(color & 255);
    const uint8_t green = uint8_t((color / 256) & 255);
    const uint8_t blue = uint8_t((color / 65536) & 255);
    // Every shadow pixel is divided by the whole box, also at the edges, where the pixels
    // outside the picture count as transparent.
    const uint32_t area = uint32_t(box + 1) * uint32_t(box + 1);

    // Shadow pixel (x, y), in memory rows, is the mean alpha of source columns x - box .. x and
    // rows y - box .. y. Column sums over the current rows move down one row at a time, and a
    // running sum of them moves along each row.
    std::vector<uint32_t> columnSums(size_t(m_width), 0);
    const auto alphaAt = [this](int32_t x, int32_t row) {
        return m_pixels[(size_t(row) * size_t(m_width) + size_t(x)) * 4 + 3];
    };
    uint8_t* out = shadow->bits();
    for (int32_t y = 0; y < shadow->height(); ++y) {
        if (y < m_height)
            for (int32_t x = 0; x < m_width; ++x)
                columnSums[size_t(x)] += alphaAt(x, y);
        const int32_t leaving = y - box - 1;
        if (leaving >= 0 && leaving < m_height)
            for (int32_t x = 0; x < m_width; ++x)
                columnSums[size_t(x)] -= alphaAt(x, leaving);

        uint32_t sum = 0;
        for (int32_t x = 0; x < shadow->width(); ++x, out += 4) {
            if (x < m_width) sum += columnSums[size_t(x)];
            const int32_t left = x - box - 1;
            if (left >= 0 && left < m_width) sum -= columnSums[size_t(left)];
            const uint32_t a = sum / area;
            if (a == 0) continue;
            out[0] = uint8_t(a == 255 ? blue : blue * a / 255);
            out[1] = uint8_t(a == 255 ? green : green * a / 255);
            out[2] = uint8_t(a == 255 ? red : red * a / 255);
            out[3] = uint8_t(a);
        }
    }
    shadow->setHasAlpha(true);
    shadow->setImageType(7);
    return shadow;
}

} // namespace korvane
