// Copies of an image into another image object: same size, mirrored and scaled,
// on each of the drawing paths the system's capabilities choose.

#include "PixelFixtures.h"

#include "graphics/DeviceContext.h"
#include "graphics/ImagingCapabilities.h"
#include "graphics/RasterImage.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Takes the bridge away for as long as the object lives. The destructor restores the capabilities
// even when an ASSERT leaves the test early. Two of these must not overlap, since the first to go
// resets them for both.
class NoBridge {
  public:
    NoBridge() {
        ImagingCapabilities profile;
        profile.bridgePresent = false;
        ImagingCapabilities::setForTesting(profile);
    }
    ~NoBridge() { ImagingCapabilities::resetForTesting(); }
};

// Three columns by two rows of premultiplied ARGB, no colour above its alpha. All six values
// differ, so a pixel that lands in the wrong place shows.
const std::vector<uint32_t> kSample{0xFF102030, 0x80400000, 0x00000000,
                                    0xFF00FF00, 0xFFFFFFFF, 0x40000040};

} // namespace

TEST(CopyTo, SameSizeIsAnExactCopy) {
    const auto raster = imageFromPixels(3, 2, kSample, true, 6);
    raster->setBridgeToken(5);
    raster->setOriginalBytes("file bytes");
    std::unique_ptr<RasterImage> copy;
    // Width and height 0 ask for the source's own size, here 3 by 2. The last argument is true in
    // this call, and the original bytes are then expected in the copy.
    raster->copyTo(copy, 0, 0, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pixelsOf(*copy), kSample);
    EXPECT_EQ(copy->imageType(), 6);
    EXPECT_TRUE(copy->hasAlpha());
    EXPECT_EQ(copy->bridgeToken(), 5);
    QByteArray kept;
    EXPECT_TRUE(copy->copyOriginalBytes(kept));
    EXPECT_EQ(kept, "file bytes");

    // An existing target of the same size is overwritten, not remade.
    auto existing = imageFromPixels(3, 2, std::vector<uint32_t>(6, 0xFFFFFFFF), false, 1);
    // The buffer's address is taken before the copy: finding it unchanged afterwards proves that
    // the pixels were written in place. The type still changes, from 1 to the source's 6.
    const uint8_t* bits = existing->bits();
    raster->copyTo(existing, 3, 2, false);
    EXPECT_EQ(existing->bits(), bits);
    EXPECT_EQ(pixelsOf(*existing), kSample);
    EXPECT_EQ(existing->imageType(), 6);
}

TEST(CopyTo, MirroredWithoutTheBridge) {
    const NoBridge profile;
    const auto raster = imageFromPixels(3, 2, kSample);
    std::unique_ptr<RasterImage> copy;
    // A negative width mirrors left to right, a negative height top to bottom. The size without
    // its sign equals the source's, so nothing is resampled and exact values can be expected: the
    // row 0, 1, 2 becomes 2, 1, 0.
    raster->copyTo(copy, -3, 2, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pixelsOf(*copy), (std::vector<uint32_t>{kSample[2], kSample[1], kSample[0],
                                                      kSample[5], kSample[4], kSample[3]}));
    std::unique_ptr<RasterImage> flipped;
    raster->copyTo(flipped, 3, -2, false);
    EXPECT_EQ(pixelsOf(*flipped), (std::vector<uint32_t>{kSample[3], kSample[4], kSample[5],
                                                         kSample[0], kSample[1], kSample[2]}));
}

TEST(CopyTo, ScaledOnEveryPath) {
    // A plain opaque picture keeps its colour whatever resampling draws it.
    const struct {
        const char* name;
        bool bridge;
        bool highQuality;
        int32_t width, height;
    } cases[] = {
        {"bridge", true, true, 8, 6},
        {"bridge, mirrored and scaled", true, true, -8, 6},
        {"system blend", false, false, 8, 6},
        {"own resampling", false, true, 2, 3},
        {"own resampling, mirrored and scaled", false, true, -7, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the images and held through the copy, so the profile is in force while
        // the path is chosen and is reset at the end of each round.
        std::unique_ptr<NoBridge> profile;
        if (!c.bridge) profile = std::make_unique<NoBridge>();
        const auto raster = imageFromPixels(4, 3, std::vector<uint32_t>(12, 0xFF336699), false, 1);
        // Set on the source before copying, because it steers the path and is expected to carry
        // over to the copy.
        raster->setHighQualityInterpolation(c.highQuality);
        std::unique_ptr<RasterImage> copy;
        raster->copyTo(copy, c.width, c.height, false);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->width(), std::abs(c.width));
        EXPECT_EQ(copy->height(), std::abs(c.height));
        EXPECT_EQ(copy->highQualityInterpolation(), c.highQuality);
        EXPECT_FALSE(copy->hasAlpha());
        // Within 1 a channel: the own bilinear pass rounds its double sums down, and weights
        // whose sum falls a hair below 1 turn 255 into 254.
        for (const uint32_t pixel : pixelsOf(*copy))
            for (const int shift : {24, 16, 8, 0})
                ASSERT_LE(
                    std::abs(int((pixel >> shift) & 0xFF) - int((0xFF336699u >> shift) & 0xFF)), 1)
                    << std::hex << pixel;
    }
}

TEST(CopyTo, NothingToCopyOrNoRoom) {
    std::unique_ptr<RasterImage> target;
    // An empty source leaves a null target null, and so does the width of 40000 below.
    RasterImage().copyTo(target, 0, 0, false);
    EXPECT_EQ(target, nullptr);
    const auto raster = imageFromPixels(3, 2, kSample);
    raster->copyTo(target, 40000, 2, false);
    EXPECT_EQ(target, nullptr);
    auto existing = imageFromPixels(1, 1, {0xFF000000});
    // This is the smallest int32_t, whose absolute value does not fit the type. The call must
    // leave the existing target's pixel as it was.
    raster->copyTo(existing, -2147483647 - 1, 2, false);
    EXPECT_EQ(pixelsOf(*existing), std::vector<uint32_t>{0xFF000000});

    // An image asked to copy itself keeps its pixels.
    std::unique_ptr<RasterImage> self = imageFromPixels(3, 2, kSample);
    // The target pointer owns the very image being copied, so remaking the target would destroy
    // the source in the middle of the call. The request for 6 by 4 is therefore expected to change
    // nothing.
    self->copyTo(self, 6, 4, false);
    EXPECT_EQ(self->width(), 3);
    EXPECT_EQ(pixelsOf(*self), kSample);
}

TEST(RenderDropShadow, DrawsTheShadowWhereAsked) {
    QImage canvas(4, 4, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    DeviceContext dc(canvas);
    const auto raster = imageFromPixels(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    // The colour holds red in its low byte, so 0x0000FF appears as 0xFFFF0000 in the canvas's
    // ARGB. The target gives only a position; the shadow takes the image's 2 by 2 size and covers
    // columns and rows 1 and 2, leaving both outer corners clear.
    ASSERT_TRUE(raster->renderDropShadow(&dc, 0, 0x0000FF, {.target = {1, 1}}));
    EXPECT_EQ(canvas.pixel(0, 0), 0u);
    EXPECT_EQ(canvas.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(canvas.pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(canvas.pixel(3, 3), 0u);
    // An empty image has no shape to cast a shadow, and the call reports false.
    EXPECT_FALSE(RasterImage().renderDropShadow(&dc, 1, 0, {}));
}
