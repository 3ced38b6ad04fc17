/*
 * Checks a raster image through its life: creation and its limits, single pixels, whole rectangles
 * in several layouts, and loading from streams, files and picture objects. Many expectations are
 * about what a refused call leaves behind, so tests load over an image of known width and look
 * whether it was kept, emptied or replaced. Pixel memory holds the bottom row first, each pixel as
 * blue, green, red, alpha with premultiplied colours, while coordinates count from the top and
 * returned colours have red in the lowest byte. Capability profiles and the hiding of zlib are
 * global state and must be put back before the next test.
 */
#include "ImageFixtures.h"

#include "core/ZlibLibrary.h"
#include "graphics/ImagingCapabilities.h"
#include "graphics/Picture.h"
#include "graphics/RasterImage.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A 2 x 2 picture: top row red (straight alpha 128 stored premultiplied) and transparent, bottom
// row opaque green and opaque blue.
void fillSample(RasterImage& raster) {
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with an
    // image that was not filled.
    ASSERT_TRUE(raster.create(2, 2));
    uint8_t* p = raster.bits();
    // The bottom row comes first in memory. Each pixel is blue, green, red, alpha, so 255, 0, 0,
    // 255 is opaque blue.
    const uint8_t bottom[] = {0, 255, 0, 255, 255, 0, 0, 255};
    // Straight red 255 at alpha 128 is stored as 255 * 128 / 255 = 128.
    const uint8_t top[] = {0, 0, 128, 128, 0, 0, 0, 0};
    std::memcpy(p, bottom, 8);
    std::memcpy(p + 8, top, 8);
}

// Replaces the global capability profile for one scope. The destructor restores the default, not a
// profile set before, so guards must not be nested. Both uses create the guard ahead of the image
// under test.
class ProfileGuard {
  public:
    explicit ProfileGuard(const ImagingCapabilities& profile) {
        ImagingCapabilities::setForTesting(profile);
    }
    ~ProfileGuard() { ImagingCapabilities::resetForTesting(); }
};

} // namespace

TEST(RasterImage, CreateLimits) {
    // A negative height is taken by its absolute value, so -5 gives 5, while a negative width is
    // refused. A side may have at most 32767 pixels. The area has its own limit: 8192 * 8192 =
    // 67108864 pixels still pass, one more column does not. INT32_MIN is in the table because its
    // absolute value does not fit in 32 bits.
    const struct {
        int32_t w, h;
        bool ok;
        int32_t height;
    } cases[] = {
        {10, -5, true, 5},
        {10, 5, true, 5},
        {-1, 5, false, 0},
        {5, 0, false, 0},
        {0, 5, false, 0},
        {32767, 1, true, 1},
        {32768, 1, false, 0},
        {1, -32768, false, 0},
        {8192, 8192, true, 8192},
        {8193, 8192, false, 0},
        {INT32_MAX, INT32_MAX, false, 0},
        {1, INT32_MIN, false, 0},
    };
    for (const auto& c : cases) {
        RasterImage raster;
        EXPECT_EQ(raster.create(c.w, c.h), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(raster.height(), c.height);
        if (c.ok) {
            EXPECT_TRUE(raster.hasAlpha());
            EXPECT_EQ(raster.imageType(), 0);
            EXPECT_EQ(raster.rowBytes(), c.w * 4);
            EXPECT_EQ(raster.bits()[0], 0);
        } else {
            EXPECT_FALSE(raster.hasImage());
            // A refused create leaves type -1, unlike a new object, which starts with 0.
            EXPECT_EQ(raster.imageType(), -1);
        }
    }
}

TEST(RasterImage, LifeCycleAndKeptBytes) {
    RasterImage raster;
    EXPECT_EQ(raster.imageType(), 0);
    // Bytes can be kept without any pixels, and clear then leaves them alone; once there is an
    // image, clear drops both.
    raster.setOriginalBytes("kept");
    raster.clear();
    QByteArray out;
    EXPECT_TRUE(raster.copyOriginalBytes(out)) << "no pixels: the kept bytes stay";
    fillSample(raster);
    raster.setOriginalBytes("kept");
    raster.clear();
    EXPECT_FALSE(raster.copyOriginalBytes(out));
    // A failed copy still empties the output, so the caller cannot mistake the earlier "kept" for
    // a result.
    EXPECT_TRUE(out.isEmpty());

    fillSample(raster);
    // Type and alpha flag are moved away from their defaults first, otherwise erase could do
    // nothing and still pass.
    raster.setImageType(7);
    raster.setHasAlpha(false);
    raster.erase();
    EXPECT_EQ(raster.imageType(), 0);
    EXPECT_TRUE(raster.hasAlpha());
    int32_t alpha = -1;
    // This pixel was opaque blue. A result of 0 rather than -1 shows that the image kept its size
    // and was only zeroed.
    EXPECT_EQ(raster.pixel(1, 1, alpha, true), 0);
}

TEST(RasterImage, CapabilityProfiles) {
    // Each profile names just the fields that differ; the rest keep their defaults, under which
    // everything is available.
    const struct {
        const char* name;
        ImagingCapabilities profile;
        int32_t flags;
        // Differs from the default state: a blend that is off by default can still be switched on,
        // one that is not available cannot.
        bool systemBlendAfterSwitchingOn;
        bool bridge;
    } cases[] = {
        {"everything available", {}, 1 | 2 | 8, true, true},
        {"no system blend", {.systemBlendAvailable = false}, 2, false, true},
        {"no system blend, bridge not allowed",
         {.systemBlendAvailable = false, .bridgeAllowed = false},
         32,
         false,
         false},
        {"system blend off by default, without half-tone",
         {.systemBlendByDefault = false, .halftoneStretch = false},
         2 | 8 | 16,
         true,
         true},
        {"bridge absent", {.bridgePresent = false}, 1 | 8, true, false},
    };
    for (const auto& c : cases) {
        const ProfileGuard guard(c.profile);
        RasterImage raster;
        EXPECT_EQ(raster.capabilityFlags(), c.flags) << c.name;
        EXPECT_EQ(raster.bridgeEnabled(), c.bridge);
        EXPECT_EQ(raster.highQualityInterpolation(), c.bridge);
        // Switching off works under every profile, while switching on goes no further than the
        // profile permits. A caller must therefore read the state back instead of assuming that
        // the setter took effect.
        raster.setSystemBlendEnabled(false);
        EXPECT_FALSE(raster.systemBlendEnabled());
        raster.setSystemBlendEnabled(true);
        EXPECT_EQ(raster.systemBlendEnabled(), c.systemBlendAfterSwitchingOn);
        raster.setBridgeEnabled(false);
        EXPECT_FALSE(raster.bridgeEnabled());
        raster.setBridgeEnabled(true);
        EXPECT_EQ(raster.bridgeEnabled(), c.bridge);
    }
}

TEST(RasterImage, ZlibPresenceIsAskedEveryTime) {
    RasterImage raster;
    // The same object is asked before and after, so an answer remembered from the first call would
    // fail. The switch is put back by hand; the check in between must stay an EXPECT, because an
    // ASSERT could return with zlib still hidden.
    ZlibLibrary::setHiddenForTesting(true);
    EXPECT_FALSE(raster.zlibAvailable());
    ZlibLibrary::setHiddenForTesting(false);
    // Compared with the library's own answer, so the test passes on a machine without zlib too.
    EXPECT_EQ(raster.zlibAvailable(), ZlibLibrary::instance().available());
}

TEST(RasterImage, Pixel) {
    RasterImage raster;
    fillSample(raster);
    // The stored red of 128 at alpha 128 reads as 0x80 premultiplied and as 128 * 255 / 128 = 255
    // when divided back. Fully transparent gives colour 0 with alpha 0, and only a point outside
    // gives -1, so the colour tells the two apart where the alpha cannot.
    const struct {
        int32_t x, y;
        bool premultiplied;
        int32_t colour, alpha;
    } cases[] = {
        {0, 0, false, 0x0000FF, 128}, {0, 0, true, 0x000080, 128}, {1, 0, false, 0, 0},
        {0, 1, false, 0x00FF00, 255}, {1, 1, true, 0xFF0000, 255}, {-1, 0, false, -1, 0},
        {2, 0, false, -1, 0},         {0, 2, false, -1, 0},        {0, -1, true, -1, 0},
    };
    for (const auto& c : cases) {
        // A start value that no case expects proves that alpha is written every time, also for
        // points outside.
        int32_t alpha = 77;
        EXPECT_EQ(raster.pixel(c.x, c.y, alpha, c.premultiplied), c.colour) << c.x << "," << c.y;
        EXPECT_EQ(alpha, c.alpha);
    }
    RasterImage empty;
    int32_t alpha = 5;
    EXPECT_EQ(empty.pixel(0, 0, alpha, false), -1);
    EXPECT_EQ(alpha, 0);
}

TEST(RasterImage, ReadPixelsLayouts) {
    RasterImage raster;
    fillSample(raster);
    QByteArray out;
    // The whole image in its own layout is the pixel memory itself.
    ASSERT_TRUE(raster.readPixels(out, false, true, true, false, true));
    EXPECT_EQ(out, QByteArray(reinterpret_cast<const char*>(raster.bits()), 16));

    // A width or height of 0 means everything from the start point on: x = 1 with both at 0 takes
    // the right column, bottom pixel first. The second case shows the padding: two 24-bit pixels
    // are 6 bytes, rounded up to 8 by two zero bytes.
    const struct {
        bool bgr, is32, aligned, bottomUp, premultiplied;
        int32_t x, y, w, h;
        QByteArray expected;
    } cases[] = {
        {false, false, false, false, false, 0, 0, 0, 0,
         QByteArray("\xFF\x00\x00\x00\x00\x00\x00\xFF\x00\x00\x00\xFF", 12)},
        {false, false, true, false, true, 0, 0, 0, 1,
         QByteArray("\x80\x00\x00\x00\x00\x00\x00\x00", 8)},
        {true, true, false, true, true, 1, 0, 0, 0,
         QByteArray("\xFF\x00\x00\xFF\x00\x00\x00\x00", 8)},
        {true, true, false, false, false, 0, 0, 1, 1, QByteArray("\x00\x00\xFF\x80", 4)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(raster.readPixels(out, true, c.bgr, c.is32, c.aligned, c.bottomUp, c.x, c.y,
                                      c.w, c.h, c.premultiplied));
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(out.toHex(), c.expected.toHex());
    }
    // Three pixels a row at 24 bits: 12 bytes when word aligned, 9 otherwise.
    RasterImage wide;
    wide.create(3, 2);
    ASSERT_TRUE(wide.readPixels(out, false, true, false, true, false));
    EXPECT_EQ(out.size(), 24);
    ASSERT_TRUE(wide.readPixels(out, false, true, false, false, false));
    EXPECT_EQ(out.size(), 18);

    // Refusals leave the output alone.
    out = "untouched";
    EXPECT_FALSE(raster.readPixels(out, false, true, true, false, true, -1, 0));
    // A start at x = 2, just past the last column, is refused here, whereas writePixels accepts
    // the same start and does nothing.
    EXPECT_FALSE(raster.readPixels(out, false, true, true, false, true, 2, 0));
    EXPECT_FALSE(raster.readPixels(out, false, true, true, false, true, 0, 0, -3, 0));
    EXPECT_FALSE(RasterImage().readPixels(out, false, true, true, false, true));
    EXPECT_EQ(out, "untouched");
}

TEST(RasterImage, WritePixels) {
    RasterImage raster;
    ASSERT_TRUE(raster.create(2, 2));
    // 32-bit RGB rows, top first, straight alpha: red 255 at alpha 128 becomes 128.
    QByteArray rows("\xFF\x00\x00\x80\x00\x00\x00\x00\x00\xFF\x00\xFF\x00\x00\xFF\xFF", 16);
    // Straight colours are premultiplied on the way in, and the rows arrive top first although
    // memory keeps the bottom row first.
    ASSERT_TRUE(raster.writePixels(rows, false, true, false, false));
    EXPECT_TRUE(raster.hasAlpha());
    int32_t alpha = 0;
    EXPECT_EQ(raster.pixel(0, 0, alpha, true), 0x000080);
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(raster.pixel(1, 1, alpha, true), 0xFF0000);

    // Measured against the image's full height, whatever the rectangle.
    const QByteArray before(reinterpret_cast<const char*>(raster.bits()), 16);
    // A single row would need only 8 bytes, yet 15 are too few: the check asks for 2 rows of 2 * 4
    // bytes, that is 16.
    EXPECT_FALSE(raster.writePixels(rows.left(15), false, true, false, false, 0, 0, 0, 1));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(raster.bits()), 16), before);
    // At the right edge nothing is written, yet the call succeeds.
    EXPECT_TRUE(raster.writePixels(rows, true, true, false, false, 2, 0));
    EXPECT_FALSE(raster.writePixels(QByteArray(), true, true, false, false));
    EXPECT_FALSE(raster.writePixels(rows, true, true, false, false, -1, 0));

    // 24-bit input keeps the alpha bytes; opaque everywhere gives no alpha.
    RasterImage opaque;
    opaque.create(1, 1);
    // The three colour bytes make up the row and the fourth is padding to a multiple of four.
    ASSERT_TRUE(opaque.writePixels(QByteArray("\x01\x02\x03\x00", 4), true, false, true, true));
    EXPECT_FALSE(opaque.hasAlpha());
    // Blue 1, green 2, red 3 read back as 0x010203, since red is the lowest byte.
    EXPECT_EQ(opaque.pixel(0, 0, alpha, true), 0x010203);
    EXPECT_EQ(alpha, 255);
}

TEST(RasterImage, StreamRangeRules) {
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const QByteArray bmp = bmp32(3, 3, std::vector<uint32_t>(9, 0xFF010203));
    // Foreign bytes on both sides: a load that ignored the start or the length would not find the
    // bitmap at offset 7.
    const QByteArray padded = QByteArray(7, 'x') + bmp + QByteArray(5, 'y');

    struct Case {
        const char* name;
        QByteArray bytes;
        // A length of 0 means up to the end of the array, and a start below 0 counts as 0.
        int32_t start, length;
        bool ok;
    };
    // The range must lie inside the array and hold more than 56 bytes. Both 56 and 57 unknown
    // bytes fail; what differs is the state of the image afterwards, checked below the loop.
    const Case cases[] = {
        {"whole array", bmp, 0, 0, true},
        {"start below the array", bmp, -5, 0, true},
        {"range inside a larger array", padded, 7, int32_t(bmp.size()), true},
        {"rest of the array from a start", padded, 7, 0, true},
        {"57 bytes reach the readers", QByteArray(57, 'z'), 0, 0, false},
        {"56 bytes", QByteArray(56, 'z'), 0, 0, false},
        {"length past the end", bmp, 0, int32_t(bmp.size()) + 1, false},
        {"start past the end", bmp, int32_t(bmp.size()), 60, false},
        {"negative length", bmp, 0, -60, false},
        {"empty array", QByteArray(), 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RasterImage raster;
        fillSample(raster);
        QByteArray bytes = c.bytes;
        const bool result = raster.loadStream(bytes, 0, 0, c.start, c.length, true, 32);
        EXPECT_EQ(result, c.ok);
        EXPECT_EQ(bytes, c.bytes) << "the caller's array is not written";
        if (c.ok) {
            EXPECT_EQ(raster.width(), 3);
            QByteArray kept;
            EXPECT_TRUE(raster.copyOriginalBytes(kept));
            // Kept is the array as passed in, including the bytes outside the range, so the kept
            // bytes alone do not tell where the picture starts.
            EXPECT_EQ(kept, c.bytes) << "the whole array is kept";
        }
    }
    // 57 unknown bytes reach the readers and empty the image; 56 leave it as it was.
    RasterImage raster;
    // Too short a range is turned down before the image is touched. From 57 bytes on the old
    // picture is given up before the format is known, so a failed load can cost the caller the
    // image.
    fillSample(raster);
    QByteArray small(56, 'z');
    EXPECT_FALSE(raster.loadStream(small));
    EXPECT_EQ(raster.width(), 2);
    QByteArray enough(57, 'z');
    EXPECT_FALSE(raster.loadStream(enough));
    EXPECT_FALSE(raster.hasImage());
    EXPECT_EQ(raster.imageType(), -1);
}

TEST(RasterImage, FileLoads) {
    const TempFolder folder;
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 128));
    const QByteArray png = encodedImage(picture, "png");
    const QString pngPath = folder.write("Pictures/Logo.png", png);
    RasterImage raster;
    // The path goes through the resolver: separators and letter case as a project writes them.
    ASSERT_TRUE(raster.loadFile(folder.path() + "\\pictures\\LOGO.PNG", 0, 0, true, 32));
    EXPECT_EQ(raster.imageType(), 10);
    EXPECT_TRUE(raster.hasAlpha());
    QByteArray kept;
    ASSERT_TRUE(raster.copyOriginalBytes(kept));
    EXPECT_EQ(kept, png) << "the PNG reader read the file itself, yet the file is kept";

    // Files follow the same limit as streams: a short or missing file leaves the 4 pixel wide
    // picture in place, 57 unknown bytes remove it.
    const QString shortFile = folder.write("short.bin", QByteArray(56, 'a'));
    EXPECT_FALSE(raster.loadFile(shortFile));
    EXPECT_EQ(raster.width(), 4);
    EXPECT_FALSE(raster.loadFile(folder.file("missing.png")));
    EXPECT_EQ(raster.width(), 4);
    const QString unknown = folder.write("unknown.bin", QByteArray(57, 'a'));
    EXPECT_FALSE(raster.loadFile(unknown));
    EXPECT_EQ(raster.imageType(), -1);

    // The 40 zero bytes behind the GIF make sure that so small a file passes the 56 byte limit;
    // the load has to cope with them after the end of the picture.
    const QString gifPath =
        folder.write("anim.gif", gif({2, 2, {0xFF0000, 0x00FF00}, {}, 0, false, {0, 1, 1, 0}}) +
                                     QByteArray(40, '\0'));
    ASSERT_TRUE(raster.loadFile(gifPath));
    EXPECT_EQ(raster.imageType(), 9);
}

TEST(RasterImage, OtherFormatsGoThroughTheBridge) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(250, 10, 10));
    const QByteArray jpeg = encodedImage(picture, "jpg");
    ASSERT_FALSE(jpeg.isEmpty());
    // Three bytes in front make the start offset matter: the JPEG data begins at 3, and the kept
    // bytes must still include them.
    QByteArray bytes = QByteArray(3, '\0') + jpeg;
    RasterImage raster;
    ASSERT_TRUE(raster.loadStream(bytes, 0, 0, 3, 0, true, 32));
    EXPECT_EQ(raster.imageType(), 10);
    EXPECT_FALSE(raster.hasAlpha());
    EXPECT_EQ(raster.width(), 8);
    int32_t alpha = 0;
    const int32_t colour = raster.pixel(4, 3, alpha, false);
    EXPECT_EQ(alpha, 255);
    // JPEG is lossy, so the red of 250 is only required to stay above 200.
    EXPECT_GT(colour & 0xFF, 200);
    QByteArray kept;
    EXPECT_TRUE(raster.copyOriginalBytes(kept));
    EXPECT_EQ(kept, bytes);

    // Without the decoder, or with it switched off, such bytes load nothing.
    {
        ImagingCapabilities absent;
        absent.bridgePresent = false;
        const ProfileGuard guard(absent);
        // A fresh image created under the profile; the one loaded above dates from before it.
        RasterImage without;
        EXPECT_FALSE(without.loadStream(bytes, 0, 0, 3, 0, false, 32));
    }
    // The guard is gone and the decoder is present again, so this refusal comes from the switch of
    // this one object.
    raster.setBridgeEnabled(false);
    EXPECT_FALSE(raster.loadStream(bytes, 0, 0, 3, 0, false, 32));
}

TEST(RasterImage, PictureObjects) {
    RasterImage raster;
    EXPECT_FALSE(raster.loadPicture(nullptr));
    const Picture empty;
    fillSample(raster);
    // A picture object without content fails and also removes the sample, so this is not a refusal
    // that leaves the image alone.
    EXPECT_FALSE(raster.loadPicture(&empty));
    EXPECT_FALSE(raster.hasImage());

    // A 32-bit bitmap keeps its alpha; any other depth is opaque.
    QImage straight(1, 1, QImage::Format_ARGB32);
    straight.setPixel(0, 0, qRgba(200, 0, 0, 128));
    const Picture withAlpha = Picture::fromBitmap(straight);
    ASSERT_TRUE(raster.loadPicture(&withAlpha));
    EXPECT_EQ(raster.imageType(), 6);
    EXPECT_TRUE(raster.hasAlpha());
    // The pixels of this image are never filled in, so only type, alpha flag and size can be
    // relied on.
    const Picture grey = Picture::fromBitmap(QImage(2, 2, QImage::Format_Grayscale8));
    ASSERT_TRUE(raster.loadPicture(&grey));
    EXPECT_EQ(raster.imageType(), 1);
    EXPECT_FALSE(raster.hasAlpha());

    // 2540 units are one inch, or 96 pixels: 2646 * 96 / 2540 is just over 100, and one pixel the
    // other way is 2540 / 96 = 26.46, given as 26.
    EXPECT_EQ(Picture::HimetricToPixels(2646), 100);
    EXPECT_EQ(Picture::HimetricToPixels(2540), 96);
    EXPECT_EQ(withAlpha.Width(), 26);
    // No clipboard without a graphical application: nothing changes.
    EXPECT_FALSE(raster.loadClipboard());
    // The width of 2 is that of the grey picture loaded last.
    EXPECT_EQ(raster.width(), 2);
}
