#include "RenderTestPixels.h"
#include "graphics/DeviceContext.h"
#include "graphics/PixelBlock.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::Bgra;

// One source pixel blended over one destination pixel, into a device context and into a target
// image; a device context has no alpha byte and keeps its opaque alpha.
struct BlendCase {
    const char* name;
    Bgra source;
    Bgra destination;
    int opacity; // percent
    int grey;
    Bgra expected; // the alpha entry is the target image's
};

// A failing case shows its name, not the bytes of its parameter.
void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << c.name;
}

class BlendPixelsFormulas : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendPixelsFormulas, IntoDeviceContextAndTargetImage) {
    const BlendCase& c = GetParam();
    RasterImage image;
    test::fillImage(image, 1, 1, c.source);
    PixelBlock none;

    RasterImage target;
    test::fillImage(target, 2, 2, c.destination);
    ASSERT_TRUE(image.blendPixels(
        nullptr, none, {.target = {1, 1, 1, 1}, .opacity = c.opacity, .greyScale = c.grey},
        &target));
    EXPECT_EQ(test::imageAt(target, 1, 1), c.expected) << c.name;
    EXPECT_EQ(test::imageAt(target, 0, 0), c.destination) << c.name;

    QImage canvas = test::canvas(2, 2, {c.destination[0], c.destination[1], c.destination[2], 255});
    DeviceContext dc(canvas);
    ASSERT_TRUE(image.blendPixels(
        &dc, none, {.target = {1, 0, 1, 1}, .opacity = c.opacity, .greyScale = c.grey}, nullptr));
    const Bgra expected{c.expected[0], c.expected[1], c.expected[2], 255};
    EXPECT_EQ(test::qAt(canvas, 1, 0), expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlendPixelsFormulas,
    ::testing::Values(
        BlendCase{"opaque copy", {1, 2, 3, 255}, {200, 200, 200, 10}, 100, -1, {1, 2, 3, 255}},
        BlendCase{
            "half alpha", {0, 0, 128, 128}, {200, 200, 200, 200}, 100, -1, {99, 99, 227, 227}},
        BlendCase{"opacity 50", {0, 0, 255, 255}, {0, 0, 0, 0}, 50, -1, {0, 0, 127, 127}},
        BlendCase{"transparent", {0, 0, 0, 0}, {5, 6, 7, 8}, 100, -1, {5, 6, 7, 8}},
        BlendCase{"transparent, opacity", {0, 0, 0, 0}, {5, 6, 7, 8}, 40, -1, {5, 6, 7, 8}},
        BlendCase{"grey red", {0, 0, 255, 255}, {9, 9, 9, 0}, 100, 0, {76, 76, 76, 255}},
        BlendCase{
            "grey half", {0, 0, 128, 128}, {200, 200, 200, 200}, 100, 0, {137, 137, 137, 227}},
        BlendCase{"grey opacity", {0, 0, 255, 255}, {0, 0, 0, 0}, 50, 0, {37, 37, 37, 127}},
        // A colour above its alpha would overflow: that byte is left alone.
        BlendCase{
            "overflow", {0, 0, 250, 10}, {200, 200, 250, 200}, 100, -1, {192, 192, 250, 202}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(BlendPixelsTest, TargetImageClipsToItsOwnSize) {
    RasterImage image;
    test::fillImage(image, 20, 20, {10, 20, 30, 255});
    RasterImage target;
    test::fillImage(target, 50, 50, {0, 0, 0, 0});
    PixelBlock none;
    ASSERT_TRUE(image.blendPixels(nullptr, none, {.target = {40, 40, 20, 20}}, &target));
    EXPECT_EQ(test::imageAt(target, 49, 49), (Bgra{10, 20, 30, 255}));
    EXPECT_EQ(test::imageAt(target, 40, 40), (Bgra{10, 20, 30, 255}));
    EXPECT_EQ(test::imageAt(target, 39, 45), (Bgra{0, 0, 0, 0}));
    // A rectangle that lies wholly outside changes nothing and reads nothing.
    ASSERT_TRUE(image.blendPixels(nullptr, none, {.target = {60, 60, 20, 20}}, &target));
}

TEST(BlendPixelsTest, NegativeDestinationCutsTheSourceAndNothingIsReadBeyondIt) {
    RasterImage image;
    test::fillPositions(image, 16, 4);
    QImage canvas = test::canvas(30, 4, {0, 0, 0, 255});
    DeviceContext dc(canvas);
    PixelBlock none;
    // DestX -10: source column 10 lands at x = 0.
    ASSERT_TRUE(image.blendPixels(&dc, none, {.target = {-10, 0, 16, 4}}, nullptr));
    EXPECT_EQ(test::qAt(canvas, 0, 2), (Bgra{10, 2, 200, 255}));
    EXPECT_EQ(test::qAt(canvas, 5, 3), (Bgra{15, 3, 200, 255}));
    EXPECT_EQ(test::qAt(canvas, 6, 3), (Bgra{0, 0, 0, 255}));
    // A rectangle wider and taller than the source stops at the source's edge.
    ASSERT_TRUE(
        image.blendPixels(&dc, none, {.target = {20, 0, 10, 10}, .source = {12, 1}}, nullptr));
    EXPECT_EQ(test::qAt(canvas, 23, 2), (Bgra{15, 3, 200, 255}));
    EXPECT_EQ(test::qAt(canvas, 24, 0), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(test::qAt(canvas, 20, 3), (Bgra{0, 0, 0, 255}));
    // Nothing left after the cut.
    EXPECT_FALSE(image.blendPixels(&dc, none, {.target = {-16, 0, 16, 4}}, nullptr));
}

TEST(BlendPixelsTest, LightnessOfAnInnerAreaLeavesTheImageUnchanged) {
    RasterImage image;
    test::fillPositions(image, 4, 4);
    QImage canvas = test::canvas(4, 4, {0, 0, 0, 255});
    DeviceContext dc(canvas);
    PixelBlock none;
    ASSERT_TRUE(image.blendPixels(
        &dc, none, {.target = {0, 0, 2, 2}, .source = {2, 1}, .lightness = 30}, nullptr));
    // Lightness 30 raises every colour of an opaque pixel by 76 (255 * 0.3 = 76.5 -> 76).
    EXPECT_EQ(test::qAt(canvas, 0, 0), (Bgra{2 + 76, 1 + 76, 255, 255}));
    EXPECT_EQ(test::qAt(canvas, 1, 1), (Bgra{3 + 76, 2 + 76, 255, 255}));
    EXPECT_EQ(test::imageAt(image, 2, 1), (Bgra{2, 1, 200, 255}));
    EXPECT_TRUE(none.empty());
}

TEST(BlendPixelsTest, AdjustLightnessTable) {
    struct Case {
        Bgra in;
        float light;
        Bgra out;
    };
    const Case cases[] = {
        {{10, 20, 30, 128}, 100, {128, 128, 128, 128}},
        {{10, 20, 30, 128}, -100, {0, 0, 0, 128}},
        {{10, 20, 200, 255}, 50, {137, 147, 255, 255}},
        {{10, 20, 30, 255}, -10, {0, 0, 5, 255}},
        {{0, 0, 0, 0}, 100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RasterImage image;
        test::fillImage(image, 1, 1, c.in);
        PixelBlock block;
        RasterImage::adjustLightness(&image, c.light, block);
        ASSERT_EQ(block.width(), 1);
        const uint8_t* p = block.bits();
        EXPECT_EQ((Bgra{p[0], p[1], p[2], p[3]}), c.out) << c.light;
        EXPECT_EQ(test::imageAt(image, 0, 0), c.in);
        // In place on a block, the same.
        RasterImage::adjustLightness(nullptr, 0, block);
        EXPECT_EQ((Bgra{p[0], p[1], p[2], p[3]}), c.out);
    }
}

} // namespace
} // namespace korvane
