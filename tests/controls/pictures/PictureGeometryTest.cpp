/*
 * Checks the arithmetic that places a picture in its control: normalising opacity and rotation,
 * and working out the drawn size and origin for each scaling method. The layout cases are a table
 * run through one parameterised test, with results worked out by hand.
 */
#include "controls/pictures/PictureGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane {
namespace {

TEST(PictureGeometryTest, OpacityAndRotationAreNormalised) {
    // A negative value loses its sign, and 150 wraps to 50, yet 200 gives 100 and not 0. The
    // smallest int32 has no positive counterpart, so plain negation would overflow.
    const std::pair<int32_t, int32_t> opacity[] = {{0, 0},
                                                   {100, 100},
                                                   {150, 50},
                                                   {-30, 30},
                                                   {200, 100},
                                                   {99, 99},
                                                   {std::numeric_limits<int32_t>::min(), 100}};
    for (auto [in, out] : opacity)
        EXPECT_EQ(PictureGeometry::normaliseOpacity(in), out) << in;
    // Whole turns are dropped and the sign is kept: -450 gives -90, not 270.
    const std::pair<int32_t, int32_t> rotation[] = {{-450, -90}, {720, 0}, {359, 359}, {370, 10}};
    for (auto [in, out] : rotation)
        EXPECT_EQ(PictureGeometry::normaliseRotation(in), out) << in;
}

struct LayoutCase {
    const char* name;
    QSize image;
    int32_t method;
    QSize control;
    bool rotated;
    QSize drawn;
    QPoint origin;
    int32_t side;
};

class PictureLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayoutTest, PlacesThePicture) {
    const LayoutCase& c = GetParam();
    const auto layout = PictureGeometry::layout(c.image, c.method, c.control, c.rotated, {});
    EXPECT_EQ(layout.drawn, c.drawn);
    EXPECT_EQ(layout.origin, c.origin);
    // Only rotated cases fill in a meaningful side; the others carry 0, which is not compared.
    if (c.rotated) EXPECT_EQ(layout.rotatedSide, c.side);
}

// WideFit scales by a third to 100 x 33 and centres it at (100 - 33) / 2 = 33. A rotated picture
// is fitted by its diagonal, so that it stays inside at any angle: 30 x 40 has diagonal 50, which
// doubles to fill 100 and gives 60 x 80. In the rotated cases the origin is that of the square
// around the picture, hence (100 - 50) / 2 = 25 without enlarging.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureLayoutTest,
    ::testing::Values(
        LayoutCase{"WideFit", {300, 100}, 0, {100, 100}, false, {100, 33}, {0, 33}, 0},
        LayoutCase{"WideFitNoEnlarge", {300, 100}, 2, {100, 100}, false, {100, 33}, {0, 33}, 0},
        LayoutCase{"WideStretch", {300, 100}, 1, {100, 100}, false, {100, 100}, {0, 0}, 0},
        LayoutCase{"WideActual", {300, 100}, 3, {100, 100}, false, {300, 100}, {0, 0}, 0},
        LayoutCase{"SmallFitEnlarges", {50, 40}, 0, {200, 200}, false, {200, 160}, {0, 20}, 0},
        LayoutCase{"SmallNoEnlarge", {50, 40}, 2, {200, 200}, false, {50, 40}, {75, 80}, 0},
        LayoutCase{"RotatedFit", {30, 40}, 0, {100, 100}, true, {60, 80}, {0, 0}, 100},
        LayoutCase{"RotatedNoEnlarge", {30, 40}, 2, {100, 100}, true, {30, 40}, {25, 25}, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureGeometryTest, MethodAboveFourAndCustomAnswerTheStoredSize) {
    EXPECT_EQ(PictureGeometry::imageScales({30, 40}, 7, {100, 100}, false, {12, 34}),
              QSize(12, 34));
    // A stored size that was never set comes back as the same invalid QSize.
    EXPECT_EQ(PictureGeometry::imageScales({30, 40}, 4, {100, 100}, true, {}), QSize());
}

} // namespace
} // namespace korvane
