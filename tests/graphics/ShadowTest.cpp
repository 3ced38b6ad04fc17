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
