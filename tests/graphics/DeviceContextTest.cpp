#include "graphics/DeviceContext.h"
#include "RenderTestPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace korvane {
namespace {

using test::Bgra;
using test::qAt;

// Device pixel (x, y) of a bottom-up buffer lies in memory row height - 1 - y.
Bgra bottomUpAt(const std::vector<uint8_t>& bits, int width, int height, int x, int y) {
    const uint8_t* p = bits.data() + ((height - 1 - y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(DeviceContextTest, CaptureGivesBottomUpWordAlignedRowsAndBlackOutside) {
    QImage image = test::canvas(4, 3, {0, 0, 0, 255});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgb(100 + y, 50 + x, 10));
    DeviceContext dc(image);
    std::vector<uint8_t> bits;
    // A 3 x 2 area starting one pixel left of the surface: its first column lies outside.
    ASSERT_TRUE(dc.captureRows24(-1, 1, 3, 2, bits));
    ASSERT_EQ(bits.size(), size_t(12 * 2)); // 9 bytes a row padded to 12
    // The bottom row of the area (device row 2) comes first.
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[3 + 0], 10);      // blue of device pixel (0, 2)
    EXPECT_EQ(bits[3 + 1], 50);      // green: column 0
    EXPECT_EQ(bits[3 + 2], 102);     // red: row 2
    EXPECT_EQ(bits[12 + 6 + 1], 51); // second row in memory is device row 1, column 1
    EXPECT_EQ(bits[12 + 6 + 2], 101);
}

TEST(DeviceContextTest, WriteBackClipsToTheSurfaceAndMakesPixelsOpaque) {
    QImage image = test::canvas(3, 3, {1, 2, 3, 0});
    DeviceContext dc(image);
    const int w = 2, h = 2;
    std::vector<uint8_t> bits(size_t(DeviceContext::rowBytes24(w) * h), 0);
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = uint8_t(40 + i);
    // Placed at (2, -1): only its bottom-left pixel, device (2, 0), lands on the surface.
    ASSERT_TRUE(dc.writeRows24(2, -1, w, h, bits.data()));
    EXPECT_EQ(qAt(image, 2, 0), (Bgra{40, 41, 42, 255}));
    EXPECT_EQ(qAt(image, 1, 0), (Bgra{1, 2, 3, 0}));
    EXPECT_EQ(qAt(image, 2, 1), (Bgra{1, 2, 3, 0}));
}

TEST(DeviceContextTest, SelectedBottomUpPixelsAreAddressedFromTheTop) {
    std::vector<uint8_t> pixels(2 * 2 * 4, 0);
    DeviceContext dc;
    EXPECT_FALSE(dc.isDrawable());
    dc.selectPixels(pixels.data(), 2, 2, true);
    QImage source = test::canvas(1, 1, {9, 8, 7, 255});
    DeviceContext sourceDc(source);
    ASSERT_TRUE(dc.BitBlt(1, 0, 1, 1, sourceDc, 0, 0));
    dc.endPainting();
    EXPECT_EQ(bottomUpAt(pixels, 2, 2, 1, 0), (Bgra{9, 8, 7, 255}));
    EXPECT_EQ(pixels[(1 * 2 + 1) * 4], 9); // memory row 1 is the top row
    dc.deselectPixels();
    EXPECT_FALSE(dc.isDrawable());
}

TEST(DeviceContextTest, AlphaBlendWithConstantAndPerPixelAlpha) {
    struct Case {
        Bgra source;
        uint8_t constant;
        uint8_t format;
        Bgra expected;
    };
    const Case cases[] = {
        // Per-pixel alpha: half-covered red over grey 200.
        {{0, 0, 128, 128}, 255, DeviceContext::AC_SRC_ALPHA, {100, 100, 228, 255}},
        // Constant alpha only: the source counts as opaque, half of it over grey 200.
        {{0, 0, 255, 255}, 128, 0, {100, 100, 228, 255}},
        // Without per-pixel alpha the alpha byte is ignored.
        {{0, 0, 128, 0}, 255, 0, {0, 0, 128, 255}},
        // Both: a transparent pixel leaves the destination alone.
        {{0, 0, 0, 0}, 200, DeviceContext::AC_SRC_ALPHA, {200, 200, 200, 255}},
    };
    for (const Case& c : cases) {
        QImage target = test::canvas(2, 2, {200, 200, 200, 255});
        QImage source = test::canvas(1, 1, c.source);
        DeviceContext dc(target), src(source);
        DeviceContext::BlendFunction blend;
        blend.SourceConstantAlpha = c.constant;
        blend.AlphaFormat = c.format;
        ASSERT_TRUE(dc.AlphaBlend(1, 1, 1, 1, src, 0, 0, 1, 1, blend));
        dc.endPainting();
        const Bgra got = qAt(target, 1, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[size_t(i)], c.expected[size_t(i)], 1);
        EXPECT_EQ(qAt(target, 0, 0), (Bgra{200, 200, 200, 255}));
    }
}

TEST(DeviceContextTest, BlendsAndCopiesRefuseSourceAreasOutsideTheSource) {
    QImage target = test::canvas(4, 4, {0, 0, 0, 255});
    QImage source = test::canvas(2, 2, {1, 1, 1, 255});
    DeviceContext dc(target), src(source);
    DeviceContext::BlendFunction blend;
    EXPECT_FALSE(dc.AlphaBlend(0, 0, 2, 2, src, 1, 0, 2, 2, blend));
    EXPECT_FALSE(dc.AlphaBlend(0, 0, 2, 2, src, -1, 0, 2, 2, blend));
    EXPECT_FALSE(dc.AlphaBlend(0, 0, -2, 2, src, 0, 0, 2, 2, blend));
    EXPECT_FALSE(dc.BitBlt(0, 0, 3, 1, src, 0, 0));
    DeviceContext empty;
    EXPECT_FALSE(dc.BitBlt(0, 0, 1, 1, empty, 0, 0));
    std::vector<uint8_t> bits;
    EXPECT_FALSE(empty.captureRows24(0, 0, 1, 1, bits));
}

TEST(DeviceContextTest, StretchNearestAndMirroredBySize) {
    QImage source(2, 1, QImage::Format_ARGB32_Premultiplied);
    source.setPixel(0, 0, qRgb(10, 0, 0));
    source.setPixel(1, 0, qRgb(20, 0, 0));
    QImage target = test::canvas(4, 1, {0, 0, 0, 255});
    DeviceContext dc(target), src(source);
    EXPECT_EQ(dc.SetStretchBltMode(DeviceContext::COLORONCOLOR), DeviceContext::BLACKONWHITE);
    EXPECT_EQ(dc.SetStretchBltMode(99), 0);
    // A negative width spans left of x and mirrors: columns 0, 1 show 20, columns 2, 3 show 10.
    ASSERT_TRUE(dc.StretchBlt(4, 0, -4, 1, src, 0, 0, 2, 1));
    dc.endPainting();
    EXPECT_EQ(qRed(target.pixel(0, 0)), 20);
    EXPECT_EQ(qRed(target.pixel(1, 0)), 20);
    EXPECT_EQ(qRed(target.pixel(2, 0)), 10);
    EXPECT_EQ(qRed(target.pixel(3, 0)), 10);
}

TEST(DeviceContextTest, UnscaledBlendOfManyPixelsMatchesThePixelFormula) {
    // Rows that are not whole groups of four pixels, random bytes on both sides (destination
    // colours above their alpha reach the limit of 255), every kind of constant alpha. The large
    // case is shared out among threads, and its source has transparent margins of every length
    // and position, as a turned picture has, which the blend passes over in runs.
    struct Case {
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
        bool margins;
    };
    const Case cases[] = {{23, 5, 31, 7, false}, {603, 211, 611, 213, true}};
    std::mt19937 random(7);
    auto randomImage = [&](int width, int height, bool margins) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < height; ++y) {
            uint8_t* p = image.scanLine(y);
            const int first = margins ? (y * 37) % (width / 2) : 0;
            const int end = margins ? width - (y * 53) % (width / 2) : width;
            for (int i = 0; i < width * 4; ++i)
                p[i] = i / 4 < first || i / 4 >= end ? 0
                       : random() % 4 == 0           ? uint8_t((random() % 2) * 255)
                                                     : uint8_t(random() % 256);
        }
        return image;
    };
    auto div255 = [](uint32_t x) {
        x += 128;
        return (x + (x >> 8)) >> 8;
    };
    for (const Case& c : cases)
        for (const uint8_t constant : {255, 200, 1})
            for (const uint8_t format : {uint8_t(DeviceContext::AC_SRC_ALPHA), uint8_t(0)}) {
                const QImage source = randomImage(c.sourceWidth, c.sourceHeight, c.margins);
                QImage target = randomImage(c.targetWidth, c.targetHeight, false);
                const QImage before = target.copy();
                QImage sourceCopy = source.copy();
                DeviceContext dc(target), src(sourceCopy);
                DeviceContext::BlendFunction blend;
                blend.SourceConstantAlpha = constant;
                blend.AlphaFormat = format;
                // Source column 1 onwards lands at target column 3, source row 0 at row 1.
                const int width = c.sourceWidth - 2, height = c.sourceHeight;
                ASSERT_TRUE(dc.AlphaBlend(3, 1, width, height, src, 1, 0, width, height, blend));
                dc.endPainting();
                for (int y = 0; y < c.targetHeight; ++y)
                    for (int x = 0; x < c.targetWidth; ++x) {
                        const uint8_t* d = before.constScanLine(y) + x * 4;
                        uint8_t expected[4] = {d[0], d[1], d[2], d[3]};
                        if (x >= 3 && x < 3 + width && y >= 1 && y < 1 + height) {
                            const uint8_t* s = source.constScanLine(y - 1) + (x - 2) * 4;
                            const uint32_t a = format ? s[3] : 255;
                            const uint32_t sa = constant == 255 ? a : div255(a * constant);
                            for (int i = 0; i < 4 && a != 0; ++i) {
                                const uint32_t sc = i == 3            ? sa
                                                    : constant == 255 ? s[i]
                                                                      : div255(s[i] * constant);
                                expected[i] = uint8_t(
                                    std::min<uint32_t>(255, sc + div255(d[i] * (255 - sa))));
                            }
                        }
                        ASSERT_EQ(std::memcmp(expected, target.constScanLine(y) + x * 4, 4), 0)
                            << "pixel " << x << ", " << y << " constant " << int(constant)
                            << " format " << int(format) << " size " << c.sourceWidth;
                    }
            }
}

} // namespace
} // namespace korvane
