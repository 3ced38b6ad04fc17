#include "RenderTestPixels.h"
#include "graphics/PixelBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

using test::Bgra;

// Pixel (x, y from the top) of a block of the given height.
Bgra blockAt(const PixelBlock& block, int x, int yFromTop) {
    const uint8_t* p = block.bits() + ((block.height() - 1 - yFromTop) * block.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(ResamplePixelsTest, MirrorPixelsFlipsAndMeasuresTheAreaInTheFlippedPicture) {
    RasterImage image;
    test::fillPositions(image, 10, 5);
    struct Case {
        int srcX, srcY, srcW, srcH, destW, destH;
        // expected (blue, green) = image position of output pixels (0,0) and (1,1)
        int x00, y00, x11, y11;
    };
    const Case cases[] = {
        {0, 0, 10, 5, -10, 5, 9, 0, 8, 1}, // left to right
        {2, 0, 3, 5, -3, 5, 7, 0, 6, 1},   // SrcX 2 starts at image column 7
        {0, 0, 10, 2, 10, -2, 0, 4, 1, 3}, // top to bottom: rows 4, 3
        {1, 1, 3, 3, -3, -3, 8, 3, 7, 2},  // both
    };
    for (const Case& c : cases) {
        int sx = c.srcX, sy = c.srcY, dw = c.destW, dh = c.destH;
        float light = 0;
        PixelBlock block;
        ASSERT_TRUE(image.MirrorPixels(sx, sy, c.srcW, c.srcH, dw, dh, block, nullptr, light));
        EXPECT_EQ(sx, 0);
        EXPECT_EQ(sy, 0);
        EXPECT_EQ(dw, std::abs(c.destW));
        EXPECT_EQ(dh, std::abs(c.destH));
        ASSERT_EQ(block.width(), c.srcW);
        EXPECT_EQ(blockAt(block, 0, 0), (Bgra{c.x00, c.y00, 200, 255}));
        EXPECT_EQ(blockAt(block, 1, 1), (Bgra{c.x11, c.y11, 200, 255}));
    }
}

TEST(ResamplePixelsTest, MirrorPixelsDoesNothingWithoutNegativeSizeOrOutsideTheImage) {
    RasterImage image;
    test::fillPositions(image, 10, 5);
    int sx = 0, sy = 0, dw = 10, dh = 5;
    float light = 40;
    PixelBlock block;
    EXPECT_FALSE(image.MirrorPixels(sx, sy, 10, 5, dw, dh, block, nullptr, light));
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(light, 40);
    dw = -10;
    sx = 1; // one column beyond the right edge
    EXPECT_FALSE(image.MirrorPixels(sx, sy, 10, 5, dw, dh, block, nullptr, light));
    RasterImage wrongSize;
    wrongSize.InitializeDIB(4, 4);
    sx = 0;
    EXPECT_FALSE(image.MirrorPixels(sx, sy, 10, 5, dw, dh, block, &wrongSize, light));
    // With lightness: applied to the copy only, and reset.
    ASSERT_TRUE(image.MirrorPixels(sx, sy, 10, 5, dw, dh, block, nullptr, light));
    EXPECT_EQ(light, 0);
    EXPECT_EQ(blockAt(block, 0, 0), (Bgra{9 + 102, 0 + 102, 255, 255}));
    EXPECT_EQ(test::dibAt(image, 9, 0), (Bgra{9, 0, 200, 255}));
}

// The blue bytes of the top output row.
std::vector<int> topRowBlue(const PixelBlock& block) {
    std::vector<int> blues;
    for (int x = 0; x < block.width(); ++x)
        blues.push_back(blockAt(block, x, 0)[0]);
    return blues;
}

TEST(ResamplePixelsTest, StretchNearestColumnsAndRows) {
    RasterImage image;
    test::fillPositions(image, 4, 2);
    image.setHighQualityInterpolation(false);
    struct Case {
        int destW;
        std::vector<int> columns;
    };
    for (const Case& c : {Case{8, {0, 0, 1, 1, 2, 2, 3, 3}}, Case{2, {0, 2}}}) {
        PixelBlock out, in;
        int dw = c.destW, dh = 4;
        float light = 0;
        ASSERT_TRUE(image.StretchPixels(out, in, nullptr, 0, 0, 4, 2, 0, 0, dw, dh, light));
        EXPECT_EQ(topRowBlue(out), c.columns);
        // Two rows to four: the two bottom output rows copy the area's bottom row.
        EXPECT_EQ(blockAt(out, 0, 3)[1], 1);
        EXPECT_EQ(blockAt(out, 0, 2)[1], 1);
        EXPECT_EQ(blockAt(out, 0, 1)[1], 0);
    }
}

TEST(ResamplePixelsTest, StretchBilinearKnownPoints) {
    RasterImage image;
    image.InitializeDIB(2, 1);
    test::setDib(image, 0, 0, {0, 0, 0, 255});
    test::setDib(image, 1, 0, {200, 0, 0, 255});
    image.setHighQualityInterpolation(true);
    PixelBlock out, in;
    int dw = 4, dh = 1;
    float light = 0;
    ASSERT_TRUE(image.StretchPixels(out, in, nullptr, 0, 0, 2, 1, 0, 0, dw, dh, light));
    EXPECT_EQ(topRowBlue(out), (std::vector<int>{0, 100, 200, 200}));

    // Vertically too, and a transparent neighbour blends without a dark fringe: all four bytes
    // are weighted alike.
    RasterImage column;
    column.InitializeDIB(1, 2);
    test::setDib(column, 0, 0, {0, 0, 0, 0});
    test::setDib(column, 0, 1, {100, 50, 20, 200});
    column.setHighQualityInterpolation(true);
    dw = 1;
    dh = 4;
    ASSERT_TRUE(column.StretchPixels(out, in, nullptr, 0, 0, 1, 2, 0, 0, dw, dh, light));
    // Rows from the bottom: the bottom row and the one above it read row 1 of the area at
    // fractions 0 and 0.5.
    EXPECT_EQ(blockAt(out, 0, 3), (Bgra{100, 50, 20, 200}));
    EXPECT_EQ(blockAt(out, 0, 2), (Bgra{50, 25, 10, 100}));
    EXPECT_EQ(blockAt(out, 0, 0), (Bgra{0, 0, 0, 0}));
}

TEST(ResamplePixelsTest, StretchKeepsWhatLiesRightOfAndBelowTheOrigin) {
    RasterImage image;
    test::fillPositions(image, 20, 10);
    image.setHighQualityInterpolation(false);
    PixelBlock out, in;
    float light = 0;
    int dw = 20, dh = 10;
    // Same size, so the output is an unscaled cut: DestX -5 starts at column 5.
    ASSERT_TRUE(image.StretchPixels(out, in, nullptr, 0, 0, 20, 10, -5, -3, dw, dh, light));
    EXPECT_EQ(dw, 15);
    EXPECT_EQ(dh, 7);
    EXPECT_EQ(blockAt(out, 0, 0), (Bgra{5, 3, 200, 255}));
    EXPECT_EQ(blockAt(out, 14, 6), (Bgra{19, 9, 200, 255}));
    dw = 20;
    dh = 10;
    EXPECT_FALSE(image.StretchPixels(out, in, nullptr, 0, 0, 20, 10, -20, 0, dw, dh, light));
    EXPECT_EQ(dw, 20);
}

TEST(ResamplePixelsTest, StretchIntoTargetStaysInsideTheArea) {
    RasterImage image;
    test::fillPositions(image, 4, 4);
    for (bool smooth : {false, true}) {
        image.setHighQualityInterpolation(smooth);
        RasterImage target;
        target.InitializeDIB(8, 8);
        PixelBlock out, in;
        float light = 0;
        int dw = 0, dh = 0;
        // A target offset reaches past the area: every read stays on its last column and row.
        ASSERT_TRUE(image.StretchPixels(out, in, &target, 1, 1, 2, 2, 6, 6, dw, dh, light));
        EXPECT_EQ(dw, 8);
        EXPECT_EQ(test::dibAt(target, 7, 0), (Bgra{2, 1, 200, 255})) << smooth;
        // A source area outside the image is refused.
        EXPECT_FALSE(image.StretchPixels(out, in, &target, 3, 0, 2, 2, 0, 0, dw, dh, light));
    }
}

} // namespace
} // namespace korvane
