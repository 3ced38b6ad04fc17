/*
 * Checks how a picture is scaled into a box with its proportions kept and the rest filled with a
 * colour. The table covers fittedRect(), which only computes the place of the picture; the later
 * tests call fit() and look at the pixels it paints. Empty sizes have their own outcomes in both.
 */
#include "controls/presentation/PictureFitting.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct FitCase {
    const char* name;
    QSize picture;
    QSize box;
    QRect expected;
};

class PictureFittingRect : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFittingRect, KeepsAspectAndCentres) {
    const FitCase& c = GetParam();
    EXPECT_EQ(PictureFitting::fittedRect(c.picture, c.box), c.expected);
}

// In the first case the width decides: 400 x 300 is halved to 200 x 150, and the 50 rows left over
// are split into 25 above and 25 below.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFittingRect,
    ::testing::Values(FitCase{"WideInSquare", {400, 300}, {200, 200}, {0, 25, 200, 150}},
                      FitCase{"TallInSquare", {300, 400}, {200, 200}, {25, 0, 150, 200}},
                      FitCase{"SameRatioFills", {100, 50}, {200, 100}, {0, 0, 200, 100}},
                      FitCase{"SmallIsEnlarged", {10, 10}, {40, 20}, {10, 0, 20, 20}},
                      // 3 / 2 rounds to 2 (half to even) on both sides.
                      FitCase{"HalfRoundsToEven", {100, 97}, {100, 100}, {0, 2, 100, 97}},
                      FitCase{"EmptyPicture", {0, 10}, {50, 50}, {}},
                      FitCase{"EmptyBox", {10, 10}, {0, 50}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFitting, MarginsKeepTheFillColourAndThePictureIsDrawnInside) {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QImage fitted = PictureFitting::fit(picture, {200, 200}, 0x00FF00); // green, 0xBBGGRR
    ASSERT_EQ(fitted.size(), QSize(200, 200));
    // The picture covers rows 25 to 174, so rows 10 and 190 are margin and row 25 is its first.
    EXPECT_EQ(fitted.pixel(100, 10), qRgb(0, 255, 0));
    EXPECT_EQ(fitted.pixel(100, 190), qRgb(0, 255, 0));
    EXPECT_EQ(fitted.pixel(100, 100), qRgb(255, 0, 0));
    EXPECT_EQ(fitted.pixel(0, 25), qRgb(255, 0, 0));
}

TEST(PictureFitting, NoPictureGivesTheFillAloneAndSystemColoursAreTranslated) {
    const QImage blank = PictureFitting::fit(QImage(), {20, 10}, 0x0000FF);
    ASSERT_EQ(blank.size(), QSize(20, 10));
    EXPECT_EQ(blank.pixel(5, 5), qRgb(255, 0, 0));
    // The set high bit marks a system colour rather than a plain one. What it looks like depends
    // on the system, so only its opacity is checked.
    const QImage system = PictureFitting::fit(QImage(), {4, 4}, int32_t(0x8000000F));
    EXPECT_EQ(qAlpha(system.pixel(1, 1)), 255);
    // A box without width gives a null image, unlike a missing picture, which still gives the
    // filled box.
    EXPECT_TRUE(PictureFitting::fit(QImage(), {0, 4}, 0).isNull());
}

} // namespace
} // namespace korvane
