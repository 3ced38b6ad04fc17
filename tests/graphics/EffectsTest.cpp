// Colour effects on the image's own pixels: inversion, colour key and mirroring.

#include "PixelFixtures.h"

#include "graphics/RasterImage.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

TEST(InvertColours, ComplementsUnderTheSameAlpha) {
    const struct {
        uint32_t stored, inverted;
    } cases[] = {
        {0xFFFFFFFF, 0xFF000000}, // opaque white gives black
        {0x80808080, 0x80000000}, // half-transparent white
        {0x00000000, 0x00000000}, // transparent stays
        {0xFF102030, 0xFFEFDFCF},
        {0x40FF1020, 0x40FF3020}, // red above its alpha is left alone, the others invert
    };
    std::vector<uint32_t> pixels;
    for (const auto& c : cases)
        pixels.push_back(c.stored);
    const auto raster = imageFromPixels(int32_t(pixels.size()), 1, pixels);
    ASSERT_TRUE(raster->invertColours());
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(pixelsOf(*raster)[i], cases[i].inverted) << i;
    EXPECT_EQ(raster->imageType(), 7);
    EXPECT_TRUE(raster->hasAlpha());

    // Twice restores every validly premultiplied picture.
    const std::vector<uint32_t> valid{0xFF102030, 0x80404040, 0x00000000, 0x01010000};
    const auto twice = imageFromPixels(2, 2, valid);
    twice->invertColours();
    twice->invertColours();
    EXPECT_EQ(pixelsOf(*twice), valid);
    EXPECT_FALSE(RasterImage().invertColours());
}

TEST(MakeColourTransparent, ColourKey) {
    // Pure red key (0x0000FF): the opaque red goes, the half-transparent red stays.
    const auto raster = imageFromPixels(3, 1, {0xFFFF0000, 0x80800000, 0xFF0000FF}, false, 1);
    ASSERT_TRUE(raster->makeColourTransparent(0x0000FF, false));
    EXPECT_EQ(pixelsOf(*raster), (std::vector<uint32_t>{0, 0x80800000, 0xFF0000FF}));
    EXPECT_TRUE(raster->hasAlpha());
    EXPECT_EQ(raster->imageType(), 7);

    // The key is the colour 0x00BBGGRR: blue 0xFF0000 clears stored blue pixels.
    const auto blue = imageFromPixels(2, 1, {0xFF0000FF, 0xFFFF0000}, false, 1);
    ASSERT_TRUE(blue->makeColourTransparent(0xFF0000, false));
    EXPECT_EQ(pixelsOf(*blue), (std::vector<uint32_t>{0, 0xFFFF0000}));

    // No matching pixel: nothing changes, still True.
    const auto none = imageFromPixels(2, 1, {0xFF00FF00, 0xFF00FF01}, false, 1);
    EXPECT_TRUE(none->makeColourTransparent(0x0000FF, false));
    EXPECT_FALSE(none->hasAlpha());
    EXPECT_EQ(none->imageType(), 1);
    EXPECT_FALSE(RasterImage().makeColourTransparent(0, false));
}

TEST(MakeColourTransparent, RevertRestoresTheKeyColour) {
    const auto raster = imageFromPixels(3, 1, {0xFFFF0000, 0xFF00FF00, 0x00000000}, true, 1);
    ASSERT_TRUE(raster->makeColourTransparent(0x0000FF, false));
    ASSERT_TRUE(raster->makeColourTransparent(0x0000FF, true));
    // Every transparent black pixel becomes the key, also the one that was transparent before.
    EXPECT_EQ(pixelsOf(*raster), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFFFF0000}));
    EXPECT_FALSE(raster->hasAlpha());
    EXPECT_EQ(raster->imageType(), 1);

    // Nothing transparent: no pixel changes; half transparency keeps the alpha.
    const auto partial = imageFromPixels(2, 1, {0x80400000, 0xFF00FF00}, true, 7);
    ASSERT_TRUE(partial->makeColourTransparent(0x0000FF, true));
    EXPECT_EQ(pixelsOf(*partial), (std::vector<uint32_t>{0x80400000, 0xFF00FF00}));
    EXPECT_TRUE(partial->hasAlpha());
    EXPECT_EQ(partial->imageType(), 7);
}

TEST(Mirror, FlipsAlongEachAxis) {
    // 3 x 2: top row a b c, bottom row d e f.
    const std::vector<uint32_t> pixels{0xFF000001, 0xFF000002, 0xFF000003,
                                       0xFF000004, 0xFF000005, 0xFF000006};
    const struct {
        bool x, y;
        std::vector<int> order; // source index per target pixel, top row first
    } cases[] = {
        {true, false, {2, 1, 0, 5, 4, 3}},
        {false, true, {3, 4, 5, 0, 1, 2}},
        {true, true, {5, 4, 3, 2, 1, 0}}, // turned by 180 degrees
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << c.y);
        const auto raster = imageFromPixels(3, 2, pixels);
        ASSERT_TRUE(raster->mirror(c.x, c.y));
        std::vector<uint32_t> expected;
        for (const int i : c.order)
            expected.push_back(pixels[size_t(i)]);
        EXPECT_EQ(pixelsOf(*raster), expected);
        ASSERT_TRUE(raster->mirror(c.x, c.y));
        EXPECT_EQ(pixelsOf(*raster), pixels);
    }
    const auto raster = imageFromPixels(3, 2, pixels);
    EXPECT_FALSE(raster->mirror(false, false));
    EXPECT_EQ(pixelsOf(*raster), pixels);
    EXPECT_FALSE(RasterImage().mirror(true, true));
}
