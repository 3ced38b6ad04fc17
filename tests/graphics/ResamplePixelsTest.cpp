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
        RenderRequest request{.target = {0, 0, c.destW, c.destH},
                              .source = {c.srcX, c.srcY, c.srcW, c.srcH}};
        PixelBlock block;
        ASSERT_TRUE(image.mirrorPixels(request, block, nullptr));
        EXPECT_EQ(request.source.x, 0);
        EXPECT_EQ(request.source.y, 0);
        EXPECT_EQ(request.target.width, std::abs(c.destW));
        EXPECT_EQ(request.target.height, std::abs(c.destH));
        ASSERT_EQ(block.width(), c.srcW);
        EXPECT_EQ(blockAt(block, 0, 0), (Bgra{c.x00, c.y00, 200, 255}));
        EXPECT_EQ(blockAt(block, 1, 1), (Bgra{c.x11, c.y11, 200, 255}));
    }
}

TEST(ResamplePixelsTest, MirrorPixelsDoesNothingWithoutNegativeSizeOrOutsideTheImage) {
    RasterImage image;
    test::fillPositions(image, 10, 5);
    RenderRequest request{.target = {0, 0, 10, 5}, .source = {0, 0, 10, 5}, .lightness = 40};
    PixelBlock block;
    EXPECT_FALSE(image.mirrorPixels(request, block, nullptr));
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(request.lightness, 40);
    request.target.width = -10;
    request.source.x = 1; // one column beyond the right edge
    EXPECT_FALSE(image.mirrorPixels(request, block, nullptr));
    RasterImage wrongSize;
    wrongSize.create(4, 4);
    request.source.x = 0;
    EXPECT_FALSE(image.mirrorPixels(request, block, &wrongSize));
    // With lightness: applied to the copy only, and reset.
    ASSERT_TRUE(image.mirrorPixels(request, block, nullptr));
    EXPECT_EQ(request.lightness, 0);
    EXPECT_EQ(blockAt(block, 0, 0), (Bgra{9 + 102, 0 + 102, 255, 255}));
    EXPECT_EQ(test::imageAt(image, 9, 0), (Bgra{9, 0, 200, 255}));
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
        RenderRequest request{.target = {0, 0, c.destW, 4}, .source = {0, 0, 4, 2}};
        ASSERT_TRUE(image.stretchPixels(out, in, nullptr, request));
        EXPECT_EQ(topRowBlue(out), c.columns);
        // Two rows to four: the two bottom output rows copy the area's bottom row.
        EXPECT_EQ(blockAt(out, 0, 3)[1], 1);
        EXPECT_EQ(blockAt(out, 0, 2)[1], 1);
        EXPECT_EQ(blockAt(out, 0, 1)[1], 0);
    }
}

TEST(ResamplePixelsTest, StretchBilinearKnownPoints) {
    RasterImage image;
    image.create(2, 1);
    test::setImagePixel(image, 0, 0, {0, 0, 0, 255});
    test::setImagePixel(image, 1, 0, {200, 0, 0, 255});
    image.setHighQualityInterpolation(true);
    PixelBlock out, in;
    RenderRequest wide{.target = {0, 0, 4, 1}, .source = {0, 0, 2, 1}};
    ASSERT_TRUE(image.stretchPixels(out, in, nullptr, wide));
    EXPECT_EQ(topRowBlue(out), (std::vector<int>{0, 100, 200, 200}));

    // Vertically too, and a transparent neighbour blends without a dark fringe: all four bytes
    // are weighted alike.
    RasterImage column;
    column.create(1, 2);
    test::setImagePixel(column, 0, 0, {0, 0, 0, 0});
    test::setImagePixel(column, 0, 1, {100, 50, 20, 200});
    column.setHighQualityInterpolation(true);
    RenderRequest tall{.target = {0, 0, 1, 4}, .source = {0, 0, 1, 2}};
    ASSERT_TRUE(column.stretchPixels(out, in, nullptr, tall));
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
    RenderRequest request{.target = {-5, -3, 20, 10}, .source = {0, 0, 20, 10}};
    // Same size, so the output is an unscaled cut: target x -5 starts at column 5.
    ASSERT_TRUE(image.stretchPixels(out, in, nullptr, request));
    EXPECT_EQ(request.target.width, 15);
    EXPECT_EQ(request.target.height, 7);
    EXPECT_EQ(blockAt(out, 0, 0), (Bgra{5, 3, 200, 255}));
    EXPECT_EQ(blockAt(out, 14, 6), (Bgra{19, 9, 200, 255}));
    request = {.target = {-20, 0, 20, 10}, .source = {0, 0, 20, 10}};
    EXPECT_FALSE(image.stretchPixels(out, in, nullptr, request));
    EXPECT_EQ(request.target.width, 20);
}

TEST(ResamplePixelsTest, StretchIntoTargetStaysInsideTheArea) {
    RasterImage image;
    test::fillPositions(image, 4, 4);
    for (bool smooth : {false, true}) {
        image.setHighQualityInterpolation(smooth);
        RasterImage target;
        target.create(8, 8);
        PixelBlock out, in;
        RenderRequest request{.target = {6, 6}, .source = {1, 1, 2, 2}};
        // A target offset reaches past the area: every read stays on its last column and row.
        ASSERT_TRUE(image.stretchPixels(out, in, &target, request));
        EXPECT_EQ(request.target.width, 8);
        EXPECT_EQ(test::imageAt(target, 7, 0), (Bgra{2, 1, 200, 255})) << smooth;
        // A source area outside the image is refused.
        request = {.source = {3, 0, 2, 2}};
        EXPECT_FALSE(image.stretchPixels(out, in, &target, request));
    }
}

} // namespace
} // namespace korvane
