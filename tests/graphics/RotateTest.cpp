#include "RenderTestPixels.h"
#include "graphics/DeviceContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvane {
namespace {

using test::Bgra;
using test::ProfileScope;

// A 200 x 100 picture whose pixels tell their position (blue = column, green = row), turned
// about the middle of the destination (100, 150)-(300, 250).
QImage turned(float angle, bool bridge, int destW = 200, int light = 0) {
    ProfileScope profile(bridge);
    RasterImage image;
    test::fillPositions(image, 200, 100);
    image.setHighQualityInterpolation(false);
    QImage canvas = test::canvas(400, 400, {0, 0, 0, 255});
    DeviceContext dc(canvas);
    EXPECT_TRUE(image.render(
        &dc, {.target = {100, 150, destW, 100}, .angle = angle, .lightness = float(light)}));
    return canvas;
}

void expectNear(const Bgra& got, int column, int row, const char* what) {
    EXPECT_NEAR(got[0], column, 1) << what;
    EXPECT_NEAR(got[1], row, 1) << what;
    EXPECT_EQ(got[3], 255) << what;
}

TEST(RotateTest, QuarterTurnGeometryOnBothPaths) {
    for (bool bridge : {false, true}) {
        const QImage canvas = turned(90, bridge);
        const char* what = bridge ? "bridge" : "own";
        // Turned clockwise about (200, 200): 100 wide and 200 high; the picture's top-left
        // corner is now at the top right.
        expectNear(test::qAt(canvas, 245, 110), 10, 5, what);
        expectNear(test::qAt(canvas, 154, 290), 190, 95, what);
        expectNear(test::qAt(canvas, 200, 200), 100, 50, what);
        // Outside the turned picture, inside the square: unchanged.
        EXPECT_EQ(test::qAt(canvas, 110, 160), (Bgra{0, 0, 0, 255})) << what;
        EXPECT_EQ(test::qAt(canvas, 260, 200), (Bgra{0, 0, 0, 255})) << what;
        EXPECT_EQ(test::qAt(canvas, 200, 95), (Bgra{0, 0, 0, 255})) << what;
    }
}

TEST(RotateTest, OwnPathSquareAndCorner) {
    // The square is 224 x 224 with its corner at (88, 88); its own pixels outside the picture are
    // transparent, so a bordering pixel of the square shows the canvas.
    const QImage canvas = turned(90, false);
    EXPECT_EQ(test::qAt(canvas, 88, 88), (Bgra{0, 0, 0, 255}));
    expectNear(test::qAt(canvas, 151, 102), 2, 99, "near the picture's bottom-left corner");
}

TEST(RotateTest, AnglesThatDrawTheSamePicture) {
    struct Case {
        float a, b;
    };
    for (const Case& c : {Case{390, 30}, Case{44.5f, 44}, Case{45.5f, 46}})
        EXPECT_EQ(turned(c.a, false), turned(c.b, false)) << c.a;
    EXPECT_NE(turned(-30, false), turned(30, false));
    // 0.3 is a turn for the method choice, but the own path rounds it to no turn at all.
    expectNear(test::qAt(turned(0.3f, false), 100, 150), 0, 0, "0.3");
    expectNear(test::qAt(turned(0.3f, false), 299, 249), 199, 99, "0.3");
}

TEST(RotateTest, MirroredTurnSpansLeftOfTheCorner) {
    for (bool bridge : {false, true}) {
        // DestWidth -200: the rectangle spans x = -100 .. 100 before the turn, so the centre
        // is (0, 200); a half turn shows the mirrored picture upside down.
        const QImage canvas = turned(180, bridge, -200);
        const char* what = bridge ? "bridge" : "own";
        expectNear(test::qAt(canvas, 90, 245), 190, 5, what);
        EXPECT_EQ(test::qAt(canvas, 110, 200), (Bgra{0, 0, 0, 255})) << what;
    }
}

TEST(RotateTest, LightnessOnTheOwnPathLeavesTheImageUnchanged) {
    ProfileScope profile(false);
    RasterImage image;
    test::fillImage(image, 20, 10, {10, 10, 10, 255});
    QImage canvas = test::canvas(60, 60, {0, 0, 0, 255});
    DeviceContext dc(canvas);
    ASSERT_TRUE(image.render(
        &dc, {.target = {30, 30}, .angle = 30, .centreOnTarget = true, .lightness = 40}));
    EXPECT_EQ(test::qAt(canvas, 30, 30), (Bgra{112, 112, 112, 255}));
    EXPECT_EQ(test::imageAt(image, 0, 0), (Bgra{10, 10, 10, 255}));
}

TEST(RotateTest, TurnedIntoATargetImage) {
    ProfileScope profile(false);
    RasterImage image;
    test::fillImage(image, 4, 2, {0, 0, 255, 255});
    image.setSystemBlendEnabled(false);
    RasterImage target;
    target.create(10, 10);
    ASSERT_TRUE(image.renderInto(target, {.target = {5, 5}, .angle = 90, .centreOnTarget = true}));
    // Four high and two wide about (5, 5).
    EXPECT_EQ(test::imageAt(target, 4, 4), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(test::imageAt(target, 5, 5), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(test::imageAt(target, 7, 5), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(test::imageAt(target, 2, 5), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(test::imageAt(target, 5, 0), (Bgra{0, 0, 0, 0}));
}

} // namespace
} // namespace korvane
