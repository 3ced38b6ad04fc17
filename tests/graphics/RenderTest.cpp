/*
 * Draws small images onto a black or grey canvas, or into another image, and compares single
 * pixels with values worked out by hand. A draw can go through the bridge, the system blend or the
 * engine's own pipeline; the capability profile, the bridge token, the image's switches and the
 * request decide which. The profile counts for images made while its scope lives, so each test
 * sets it up before making an image. Many pictures store their own column in blue and row in
 * green, so one pixel read from the canvas tells which source pixel landed there.
 */
#include "RenderTestPixels.h"
#include "graphics/DeviceContext.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::Bgra;
using test::ProfileScope;

// Every draw goes through the engine's own pipeline: no bridge, no system blend.
void ownPipelineOnly(RasterImage& image) {
    // This does not switch off the bridge, so the callers also put a profile without one in place.
    image.setSystemBlendEnabled(false);
    // Without smoothing each output pixel is a copy of one source pixel, which lets the tests
    // compare exact values.
    image.setHighQualityInterpolation(false);
}

// With a target the context is ignored, so callers that draw into an image pass a null one.
bool render(RasterImage& image, DeviceContext* dc, const RenderRequest& request,
            RasterImage* target = nullptr) {
    return target ? image.renderInto(*target, request) : image.render(dc, request);
}

// Opacity is a percentage, and zero or less succeeds without changing the canvas. 1 gives 2.55,
// cut to 2. A value over 100 is not clamped: 150 leaves 127, half of 255 cut down, while 200 gives
// the full 255.
TEST(RenderTest, OpacityRules) {
    ProfileScope profile(false);
    struct Case {
        int opacity;
        bool result;
        int red; // of opaque red 255 drawn over black
    };
    const Case cases[] = {{0, true, 0},     {-30, true, 0}, {100, true, 255}, {150, true, 127},
                          {200, true, 255}, {-50, true, 0}, {1, true, 2}};
    for (const Case& c : cases) {
        RasterImage image;
        test::fillImage(image, 2, 2, {0, 0, 255, 255});
        ownPipelineOnly(image);
        QImage canvas = test::canvas(2, 2, {0, 0, 0, 255});
        DeviceContext dc(canvas);
        EXPECT_EQ(render(image, &dc, {.opacity = c.opacity}), c.result) << c.opacity;
        EXPECT_EQ(test::qAt(canvas, 1, 1)[2], c.red) << c.opacity;
    }
    // An image without pixels fails even at opacity 0, where a filled image reports success, so
    // the emptiness check has to win over the opacity shortcut.
    RasterImage empty;
    QImage canvas = test::canvas(1, 1, {0, 0, 0, 255});
    DeviceContext dc(canvas);
    EXPECT_FALSE(render(empty, &dc, {.opacity = 0}));
    EXPECT_FALSE(render(empty, &dc, {}));
    RasterImage image;
    test::fillImage(image, 1, 1, {0, 0, 255, 255});
    EXPECT_FALSE(render(image, nullptr, {}));
}

// A zero size takes the image's own, or for a source that starts further in, what is left from
// there. Source column 10 leaves 90 columns stretched over 100, so canvas column 50 reads 10 + 50
// * 0.9 = 55. A negative size mirrors, and the drawing still starts at the target corner and runs
// to the right.
TEST(RenderTest, SizeAndSourceRules) {
    ProfileScope profile(false);
    RasterImage image;
    test::fillPositions(image, 100, 4);
    ownPipelineOnly(image);
    struct Case {
        const char* name;
        RenderRequest args;
        int canvasX, canvasY;
        int imageX, imageY; // -1: the canvas stays black there
    };
    auto args = [](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        return RenderRequest{.target = {dx, dy, dw, dh}, .source = {sx, sy, sw, sh}};
    };
    // Centring 50 columns on x 100 covers 75 to 124. The source is measured in the mirrored
    // picture, where columns 0 to 49 are the image's 99 down to 50, so column 75 shows 99 and 124
    // shows 50.
    RenderRequest centred = args(100, 2, -50, 4, 0, 0, 50, 0);
    centred.centreOnTarget = true;
    const Case cases[] = {
        {"zero sizes are the image's", args(0, 0, 0, 0, 0, 0, 0, 0), 99, 3, 99, 3},
        {"negative source width mirrors", args(0, 0, 100, 4, 0, 0, -100, 0), 0, 0, 99, 0},
        {"two negatives cancel", args(0, 0, -100, 4, 0, 0, -100, 0), 0, 0, 0, 0},
        {"negative source height mirrors", args(0, 0, 100, 4, 0, 0, 0, -4), 5, 0, 5, 3},
        {"source from column 10 stretched", args(0, 0, 0, 0, 10, 0, 0, 0), 99, 1, 99, 1},
        {"source from column 10 stretched, start", args(0, 0, 0, 0, 10, 0, 0, 0), 0, 1, 10, 1},
        {"source from column 10 stretched, middle", args(0, 0, 0, 0, 10, 0, 0, 0), 50, 1, 55, 1},
        {"negative source corner counts as 0", args(0, 0, 0, 0, -5, -5, 0, 0), 7, 2, 7, 2},
        {"centred mirror left edge", centred, 75, 0, 99, 0},
        {"centred mirror right edge", centred, 124, 0, 50, 0},
        {"centred mirror outside", centred, 125, 0, -1, -1},
        {"source clipped at the right", args(0, 0, 0, 0, 90, 0, 20, 0), 99, 0, 99, 0},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, so that a pixel left by an earlier draw cannot pass for
        // the expected one.
        QImage canvas = test::canvas(200, 8, {0, 0, 0, 255});
        DeviceContext dc(canvas);
        EXPECT_TRUE(render(image, &dc, c.args)) << c.name;
        const Bgra expected =
            c.imageX < 0 ? Bgra{0, 0, 0, 255} : Bgra{c.imageX, c.imageY, 200, 255};
        EXPECT_EQ(test::qAt(canvas, c.canvasX, c.canvasY), expected) << c.name;
    }
    // A source area that starts beyond the image holds nothing: nothing is read or drawn.
    QImage canvas = test::canvas(200, 8, {0, 0, 0, 255});
    DeviceContext dc(canvas);
    // Columns run from 0 to 99 and rows from 0 to 3, so 100 is the first column outside and row 7
    // is well past the end.
    EXPECT_FALSE(render(image, &dc, args(0, 0, 0, 0, 100, 0, 0, 0)));
    EXPECT_FALSE(render(image, &dc, args(0, 0, 0, 0, 0, 7, 0, 0)));
    EXPECT_EQ(test::qAt(canvas, 0, 0), (Bgra{0, 0, 0, 255}));
    // Values beyond the 32-bit range draw nothing instead of wrapping.
    EXPECT_FALSE(render(image, &dc, args(2147483600, 0, 100, 0, 0, 0, 0, 0)));
}

// Lightness 20 adds 20 percent of 255, which is 51, so 10 becomes 61. -100 is still within the
// limits and ends at 0, while 150 is outside them and leaves 10 as it was.
TEST(RenderTest, LightnessBeyondTheLimitsCountsAsNone) {
    ProfileScope profile(false);
    RasterImage image;
    test::fillImage(image, 1, 1, {10, 10, 10, 255});
    ownPipelineOnly(image);
    for (auto [light, blue] :
         {std::pair{150.0f, 10}, std::pair{-100.0f, 0}, std::pair{20.0f, 61}}) {
        QImage canvas = test::canvas(1, 1, {0, 0, 0, 255});
        DeviceContext dc(canvas);
        ASSERT_TRUE(render(image, &dc, {.lightness = light}));
        EXPECT_EQ(test::qAt(canvas, 0, 0)[0], blue) << light;
    }
    // The lightness must reach only what is drawn; the image keeps its own pixels.
    EXPECT_EQ(test::imageAt(image, 0, 0), (Bgra{10, 10, 10, 255}));
}

enum class Method { Bridge, SystemBlend, Own };

// Draws a probe whose only pixel has colour but alpha 0 on an image without alpha, through a
// painter whose pixels cannot be read: the system blend ignores the alpha and shows the colour,
// the bridge adds the premultiplied colour, and the own pipeline fails to capture.
Method methodOf(RasterImage& probe, const RenderRequest& args) {
    // The background of 50 separates the outcomes: the system blend replaces it with 100, while
    // the bridge adds to it, giving 50 + 100 = 150 for a plain draw.
    QImage canvas = test::canvas(2, 2, {50, 50, 50, 255});
    // The context is made from a painter, not from the canvas itself; this is what keeps the own
    // pipeline from reading the pixels behind it.
    QPainter painter(&canvas);
    DeviceContext dc(painter);
    const bool drawn = render(probe, &dc, args);
    // The painter has to finish before the canvas is read directly.
    painter.end();
    // Any failed draw is read as the own pipeline, so the probe and request must be ones that the
    // other two methods accept.
    if (!drawn) return Method::Own;
    return test::qAt(canvas, 0, 0)[2] == 100 ? Method::SystemBlend : Method::Bridge;
}

// With the bridge present, a token sends even a plain draw through it. Without a token the plain
// draw and the unsmoothed resize go to the system blend, and grey, mirroring and smooth resizing
// still need the bridge. With no bridge those effects fall to the own pipeline, as does a plain
// draw once the system blend is off.
TEST(RenderTest, MethodChoice) {
    struct Case {
        const char* name;
        bool drawingLibrary;
        int token;
        bool alphaBlendFriendly;
        bool highQuality;
        RenderRequest args;
        Method method;
    };
    // Each request differs from the plain one in a single respect. Width -1 keeps the size of the
    // 1 x 1 probe, so that case tests mirroring without resizing.
    const RenderRequest plain, grey{.greyScale = 0}, light{.lightness = 20},
        mirrored{.target = {0, 0, -1, 0}}, resized{.target = {0, 0, 2, 0}};
    const Case cases[] = {
        {"bridge with token, plain", true, 5, true, true, plain, Method::Bridge},
        {"no token, plain", true, 0, true, true, plain, Method::SystemBlend},
        {"no token, grey", true, 0, true, true, grey, Method::Bridge},
        {"no token, mirrored", true, 0, true, true, mirrored, Method::Bridge},
        {"no token, resized smooth", true, 0, true, true, resized, Method::Bridge},
        {"no token, resized nearest", true, 0, true, false, resized, Method::SystemBlend},
        {"no bridge, plain", false, 0, true, true, plain, Method::SystemBlend},
        {"no bridge, grey", false, 0, true, true, grey, Method::Own},
        {"no bridge, lightness", false, 0, true, true, light, Method::Own},
        {"no bridge, mirrored", false, 0, true, true, mirrored, Method::Own},
        {"no bridge, no system blend", false, 0, false, true, plain, Method::Own},
    };
    for (const Case& c : cases) {
        ProfileScope profile(c.drawingLibrary);
        RasterImage probe;
        test::fillImage(probe, 1, 1, {0, 0, 100, 0});
        // The system blend shows the colour of an alpha 0 pixel only when the image counts as
        // having no alpha, and methodOf relies on that.
        probe.setHasAlpha(false);
        probe.setBridgeToken(c.token);
        probe.setSystemBlendEnabled(c.alphaBlendFriendly);
        probe.setHighQualityInterpolation(c.highQuality);
        EXPECT_EQ(methodOf(probe, c.args), c.method) << c.name;
    }
    // Where the system blend is not on by default and the bridge is absent, an image draws with
    // the own pipeline.
    ProfileScope blendOff(false, false);
    // No setter is called on this image, so the flag read below is the default it took from the
    // profile.
    RasterImage probe;
    EXPECT_FALSE(probe.systemBlendEnabled());
}

// Engine images keep their bottom row first, so a method that mixed up the row order would put the
// wrong row number in green.
TEST(RenderTest, EveryMethodDrawsIntoATargetImageTheRightWayUp) {
    struct Case {
        const char* name;
        bool drawingLibrary;
        int token;
        bool alphaBlendFriendly;
    };
    const Case cases[] = {{"bridge", true, 5, true},
                          {"system blend", false, 0, true},
                          {"own pipeline", false, 0, false}};
    for (const Case& c : cases) {
        ProfileScope profile(c.drawingLibrary);
        RasterImage image;
        test::fillPositions(image, 4, 2);
        image.setBridgeToken(c.token);
        image.setSystemBlendEnabled(c.alphaBlendFriendly);
        image.setHighQualityInterpolation(false);
        RasterImage target;
        target.create(6, 4);
        // Only the corner is given, so the 4 x 2 picture keeps its size and covers columns 1 to 4
        // and rows 1 to 2. The pixels checked at (0, 0) and (5, 3) lie outside and must stay
        // transparent.
        const RenderRequest args{.target = {1, 1}};
        ASSERT_TRUE(render(image, nullptr, args, &target)) << c.name;
        EXPECT_EQ(test::imageAt(target, 1, 1), (Bgra{0, 0, 200, 255})) << c.name;
        EXPECT_EQ(test::imageAt(target, 4, 2), (Bgra{3, 1, 200, 255})) << c.name;
        EXPECT_EQ(test::imageAt(target, 0, 0), (Bgra{0, 0, 0, 0})) << c.name;
        EXPECT_EQ(test::imageAt(target, 5, 3), (Bgra{0, 0, 0, 0})) << c.name;
        // An image is never drawn into itself.
        EXPECT_FALSE(render(image, nullptr, args, &image)) << c.name;
    }
}

TEST(RenderTest, BridgeMirrorsAndMeasuresTheSourceInTheMirroredPicture) {
    ProfileScope profile(true);
    RasterImage image;
    test::fillPositions(image, 4, 2);
    image.setBridgeToken(3);
    image.setHighQualityInterpolation(false);
    QImage canvas = test::canvas(8, 4, {0, 0, 0, 255});
    DeviceContext dc(canvas);
    // Both sizes are negative, so the picture is flipped both ways and its last pixel, column 3 of
    // row 1, lands in the canvas corner.
    ASSERT_TRUE(render(image, &dc, {.target = {0, 0, -4, -2}}));
    EXPECT_EQ(test::qAt(canvas, 0, 0), (Bgra{3, 1, 200, 255}));
    EXPECT_EQ(test::qAt(canvas, 3, 1), (Bgra{0, 0, 200, 255}));
    // Columns 1 and 2 of the mirrored picture are the image's columns 2 and 1.
    ASSERT_TRUE(render(image, &dc, {.target = {5, 0, 2, 0}, .source = {1, 0, -2, 0}}));
    EXPECT_EQ(test::qAt(canvas, 5, 0), (Bgra{2, 0, 200, 255}));
    EXPECT_EQ(test::qAt(canvas, 6, 0), (Bgra{1, 0, 200, 255}));
}

TEST(RenderTest, BridgeColourMatrix) {
    ProfileScope profile(true);
    struct Case {
        const char* name;
        Bgra pixel;
        int grey;
        float light;
        int opacity;
        Bgra expected; // over opaque black
    };
    // Grey 1 weighs 0.2126 * 100 + 0.7152 * 50 + 0.0722 * 20 = 58.5, lightness 50 adds half of
    // 255, and opacity 40 leaves 255 * 0.4 = 102. In the last case the pixel is premultiplied: red
    // 128 at alpha 128 weighs in at about 0.3, giving 38, and the black canvas adds nothing.
    const Case cases[] = {
        {"grey BT.709", {20, 50, 100, 255}, 1, 0, 100, {58, 58, 58, 255}},
        {"lightness 50", {0, 0, 0, 255}, -1, 50, 100, {128, 128, 128, 255}},
        {"opacity 40", {0, 0, 255, 255}, -1, 0, 40, {0, 0, 102, 255}},
        {"half alpha, grey", {0, 0, 128, 128}, 0, 0, 100, {38, 38, 38, 255}},
    };
    for (const Case& c : cases) {
        RasterImage image;
        test::fillImage(image, 2, 2, c.pixel);
        // A token other than 0 picks the bridge, which is the method whose colours are measured
        // here.
        image.setBridgeToken(1);
        QImage canvas = test::canvas(2, 2, {0, 0, 0, 255});
        DeviceContext dc(canvas);
        const RenderRequest request{
            .opacity = c.opacity, .greyScale = c.grey, .lightness = c.light};
        ASSERT_TRUE(render(image, &dc, request)) << c.name;
        const Bgra got = test::qAt(canvas, 1, 1);
        // A difference of 1 is allowed for rounding in the bridge.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[size_t(i)], c.expected[size_t(i)], 1) << c.name;
        EXPECT_EQ(test::imageAt(image, 0, 0), c.pixel) << c.name;
    }
}

// Drawing needs the image's pixels while its own context may already hold them, so render has to
// leave that context open and selected.
TEST(RenderTest, OwnContextIsLeftAsItWas) {
    ProfileScope profile(false);
    RasterImage image;
    test::fillImage(image, 2, 2, {1, 2, 3, 255});
    // Set before the context is opened, because the test goes on using the pointer after
    // closeContext.
    image.setKeepsOwnContext(true);
    DeviceContext* own = image.openContext();
    ASSERT_NE(own, nullptr);
    QImage canvas = test::canvas(2, 2, {0, 0, 0, 255});
    DeviceContext dc(canvas);
    ASSERT_TRUE(render(image, &dc, {})); // through the system blend
    EXPECT_EQ(test::qAt(canvas, 0, 0), (Bgra{1, 2, 3, 255}));
    // Still selected: the same context with the same pixels.
    EXPECT_EQ(image.openContext(), own);
    EXPECT_TRUE(own->hasPixelsSelected());
    // Closing deselects the pixels but keeps the context object, which is why own can still be
    // asked on the next line.
    image.closeContext();
    EXPECT_FALSE(own->hasPixelsSelected());
    image.setKeepsOwnContext(false);
    // Drawing must also work once the image no longer keeps a context; own is not used from here
    // on.
    ASSERT_TRUE(render(image, &dc, {}));
}

} // namespace
} // namespace korvane
