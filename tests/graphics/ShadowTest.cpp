// Drop shadows: size, blur values, colour and the clamping of the blur depth.

#include "PixelFixtures.h"
#include "PngTestBuilder.h"

#include "graphics/RasterImage.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(CreateDropShadow, SizeGrowsByTwiceTheClampedBlur) {
    const auto raster = imageFromPixels(4, 3, std::vector<uint32_t>(12, 0xFF000000));
    const struct {
        int blur, width, height;
    } cases[] = {{0, 4, 3}, {1, 6, 5}, {-3, 4, 3}, {10, 24, 23}, {15, 24, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blur);
        const auto shadow = raster->createDropShadow(c.blur, 0);
        ASSERT_NE(shadow, nullptr);
        EXPECT_EQ(shadow->width(), c.width);
        EXPECT_EQ(shadow->height(), c.height);
        EXPECT_TRUE(shadow->hasAlpha());
        EXPECT_EQ(shadow->imageType(), 7);
    }
    EXPECT_EQ(RasterImage().createDropShadow(2, 0), nullptr);
}

TEST(CreateDropShadow, NoBlurKeepsTheAlphaInTheColour) {
    const auto raster = imageFromPixels(4, 1, {0xFF123456, 0x80404040, 0x00000000, 0x40000000});
    raster->setBridgeToken(77);
    const auto shadow = raster->createDropShadow(0, 0x0000FF); // red
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(pixelsOf(*shadow),
              (std::vector<uint32_t>{0xFFFF0000, 0x80800000, 0x00000000, 0x40400000}));
    EXPECT_EQ(shadow->bridgeToken(), 77);

    const auto coloured = imageFromPixels(1, 1, {0xFF000000})->createDropShadow(0, 0x00FF8040);
    EXPECT_EQ(pixelAt(*coloured, 0, 0), 0xFF4080FFu); // red 0x40, green 0x80, blue 0xFF
}

TEST(CreateDropShadow, BoxBlurOfAnOpaqueSquare) {
    const auto raster = imageFromPixels(10, 10, std::vector<uint32_t>(100, 0xFF000000));
    // Blur 1 without an offset: 12 x 12, each pixel the mean of a 3 x 3 box.
    const auto shadow = raster->createDropShadow(1, 0xFFFFFF);
    ASSERT_EQ(shadow->width(), 12);
    const struct {
        int x, y;
        uint32_t alpha;
    } points[] = {
        {0, 0, 28}, {11, 0, 28}, {0, 11, 28},  {11, 11, 28}, // one pixel of nine
        {1, 0, 56}, {0, 1, 56},  {10, 11, 56}, {11, 10, 56}, // two of nine
        {2, 0, 85}, {1, 1, 113}, {2, 2, 255},  {6, 6, 255},
    };
    for (const auto& p : points) {
        const uint32_t pixel = pixelAt(*shadow, p.x, p.y);
        EXPECT_EQ(pixel >> 24, p.alpha) << p.x << ", " << p.y;
        // White premultiplied: every colour byte equals the alpha.
        EXPECT_EQ(pixel & 0xFF, p.alpha) << p.x << ", " << p.y;
    }
    // Symmetric: mirrored rows and columns carry the same values.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            ASSERT_EQ(pixelAt(*shadow, x, y), pixelAt(*shadow, 11 - x, y));
            ASSERT_EQ(pixelAt(*shadow, x, y), pixelAt(*shadow, x, 11 - y));
        }

    // A single pixel spreads over the whole 5 x 5 box.
    const auto dot = imageFromPixels(1, 1, {0xFF000000})->createDropShadow(2, 0);
    for (const uint32_t pixel : pixelsOf(*dot))
        EXPECT_EQ(pixel, 10u << 24); // 255 / 25, black
}

// The shadow of pictures with every alpha value, at every blur depth, equals the plain box mean
// of the alpha (the pixels outside the picture counting as transparent) filled with the colour,
// to the byte.
TEST(CreateDropShadow, EqualsThePlainBoxMeanAtEveryDepth) {
    const struct {
        int32_t width, height, color;
    } pictures[] = {{1, 1, 0x000000}, {3, 17, 0x4080FF}, {25, 2, 0xFFFFFF}, {31, 23, 0x123456}};
    uint32_t seed = 12345;
    for (const auto& picture : pictures) {
        std::vector<uint32_t> pixels(size_t(picture.width) * size_t(picture.height));
        for (uint32_t& pixel : pixels) {
            seed = seed * 1103515245u + 12345u;
            // Runs of transparent and opaque pixels as well as every value between.
            const uint32_t pick = (seed >> 16) % 4;
            const uint32_t alpha = pick == 0 ? 0 : pick == 1 ? 255 : (seed >> 8) & 255;
            pixel = alpha << 24;
        }
        const auto raster = imageFromPixels(picture.width, picture.height, pixels);
        for (int32_t depth = 0; depth <= 10; ++depth) {
            SCOPED_TRACE(testing::Message()
                         << picture.width << "x" << picture.height << " depth " << depth);
            const auto shadow = raster->createDropShadow(depth, picture.color);
            ASSERT_NE(shadow, nullptr);
            const int32_t box = 2 * depth;
            const uint32_t area = uint32_t(box + 1) * uint32_t(box + 1);
            const std::vector<uint32_t> got = pixelsOf(*shadow);
            for (int32_t y = 0; y < shadow->height(); ++y)
                for (int32_t x = 0; x < shadow->width(); ++x) {
                    uint32_t sum = 0;
                    for (int32_t sy = y - box; sy <= y; ++sy)
                        for (int32_t sx = x - box; sx <= x; ++sx)
                            if (sx >= 0 && sx < picture.width && sy >= 0 && sy < picture.height)
                                sum +=
                                    pixels[size_t(sy) * size_t(picture.width) + size_t(sx)] >> 24;
                    const uint32_t a = sum / area;
                    const uint32_t red = (picture.color & 255) * a / 255;
                    const uint32_t green = ((picture.color >> 8) & 255) * a / 255;
                    const uint32_t blue = ((picture.color >> 16) & 255) * a / 255;
                    const uint32_t expected = a << 24 | red << 16 | green << 8 | blue;
                    ASSERT_EQ(got[size_t(y) * size_t(shadow->width()) + size_t(x)], expected)
                        << x << ", " << y;
                }
        }
    }
}
