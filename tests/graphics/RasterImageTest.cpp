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
void fillSample(RasterImage& dib) {
    ASSERT_TRUE(dib.InitializeDIB(2, 2));
    uint8_t* p = dib.BitsPointer();
    const uint8_t bottom[] = {0, 255, 0, 255, 255, 0, 0, 255};
    const uint8_t top[] = {0, 0, 128, 128, 0, 0, 0, 0};
    std::memcpy(p, bottom, 8);
    std::memcpy(p + 8, top, 8);
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class ProfileGuard {
  public:
    explicit ProfileGuard(const ImagingCapabilities& profile) {
        ImagingCapabilities::setForTesting(profile);
    }
    ~ProfileGuard() { ImagingCapabilities::resetForTesting(); }
};

} // namespace

TEST(RasterImage, InitializeLimits) {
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
        RasterImage dib;
        EXPECT_EQ(dib.InitializeDIB(c.w, c.h), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(dib.Height(), c.height);
        if (c.ok) {
            EXPECT_TRUE(dib.Alpha());
            EXPECT_EQ(dib.ImageType(), 0);
            EXPECT_EQ(dib.scanWidth(), c.w * 4);
            EXPECT_EQ(dib.BitsPointer()[0], 0);
        } else {
            EXPECT_EQ(dib.Handle(), 0);
            EXPECT_EQ(dib.ImageType(), -1);
        }
    }
}

TEST(RasterImage, LifeCycleAndKeptBytes) {
    RasterImage dib;
    EXPECT_EQ(dib.ImageType(), 0);
    dib.SetOriginalFormat("kept");
    dib.DestroyDIB();
    QByteArray out;
    EXPECT_TRUE(dib.GetOrginalFormat(out)) << "no pixels: the kept bytes stay";
    fillSample(dib);
    dib.SetOriginalFormat("kept");
    dib.DestroyDIB();
    EXPECT_FALSE(dib.GetOrginalFormat(out));
    EXPECT_TRUE(out.isEmpty());

    fillSample(dib);
    dib.SetImageType(7);
    dib.SetAlpha(false);
    dib.EraseDIB();
    EXPECT_EQ(dib.ImageType(), 0);
    EXPECT_TRUE(dib.Alpha());
    int32_t alpha = -1;
    EXPECT_EQ(dib.GetPixel(1, 1, alpha, true), 0);
}

TEST(RasterImage, CapabilityProfiles) {
    const struct {
        ImagingCapabilities profile;
        int32_t flags;
        bool friendlyAfterLet;
        bool gdiplus;
    } cases[] = {
        {{}, 1 | 2 | 8, true, true},
        {{2, 4, 0, 6, true}, 2, false, true},
        {{2, 4, 0, 5, true}, 32, false, false},
        {{1, 4, 10, 0, true}, 2 | 8 | 16, true, true},
        {{1, 4, 0, 0, true}, 32, false, false},
        {{2, 6, 3, 0, false}, 1 | 8, true, false},
    };
    for (const auto& c : cases) {
        const ProfileGuard guard(c.profile);
        RasterImage dib;
        EXPECT_EQ(dib.capabilityFlags(), c.flags)
            << c.profile.platformId << "." << c.profile.majorVersion;
        EXPECT_EQ(dib.isGDIplusEnabled(), c.gdiplus);
        EXPECT_EQ(dib.HighQualityInterpolation(), c.gdiplus);
        dib.setIsAlphaBlendFriendly(false);
        EXPECT_FALSE(dib.isAlphaBlendFriendly());
        dib.setIsAlphaBlendFriendly(true);
        EXPECT_EQ(dib.isAlphaBlendFriendly(), c.friendlyAfterLet);
        dib.setIsGDIplusEnabled(false);
        EXPECT_FALSE(dib.isGDIplusEnabled());
        dib.setIsGDIplusEnabled(true);
        EXPECT_EQ(dib.isGDIplusEnabled(), c.gdiplus);
    }
}

TEST(RasterImage, ZlibPresenceIsAskedEveryTime) {
    RasterImage dib;
    ZlibLibrary::setHiddenForTesting(true);
    EXPECT_FALSE(dib.isZlibEnabled());
    ZlibLibrary::setHiddenForTesting(false);
    EXPECT_EQ(dib.isZlibEnabled(), ZlibLibrary::instance().available());
}

TEST(RasterImage, GetPixel) {
    RasterImage dib;
    fillSample(dib);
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
        int32_t alpha = 77;
        EXPECT_EQ(dib.GetPixel(c.x, c.y, alpha, c.premultiplied), c.colour) << c.x << "," << c.y;
        EXPECT_EQ(alpha, c.alpha);
    }
    RasterImage empty;
    int32_t alpha = 5;
    EXPECT_EQ(empty.GetPixel(0, 0, alpha, false), -1);
    EXPECT_EQ(alpha, 0);
}

TEST(RasterImage, GetDIBbitsLayouts) {
    RasterImage dib;
    fillSample(dib);
    QByteArray out;
    // The whole image in its own layout is the pixel memory itself.
    ASSERT_TRUE(dib.GetDIBbits(out, false, true, true, false, true));
    EXPECT_EQ(out, QByteArray(reinterpret_cast<const char*>(dib.BitsPointer()), 16));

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
        ASSERT_TRUE(dib.GetDIBbits(out, true, c.bgr, c.is32, c.aligned, c.bottomUp, c.x, c.y, c.w,
                                   c.h, c.premultiplied));
        EXPECT_EQ(out.toHex(), c.expected.toHex());
    }
    // Three pixels a row at 24 bits: 12 bytes when word aligned, 9 otherwise.
    RasterImage wide;
    wide.InitializeDIB(3, 2);
    ASSERT_TRUE(wide.GetDIBbits(out, false, true, false, true, false));
    EXPECT_EQ(out.size(), 24);
    ASSERT_TRUE(wide.GetDIBbits(out, false, true, false, false, false));
    EXPECT_EQ(out.size(), 18);

    // Refusals leave the output alone.
    out = "untouched";
    EXPECT_FALSE(dib.GetDIBbits(out, false, true, true, false, true, -1, 0));
    EXPECT_FALSE(dib.GetDIBbits(out, false, true, true, false, true, 2, 0));
    EXPECT_FALSE(dib.GetDIBbits(out, false, true, true, false, true, 0, 0, -3, 0));
    EXPECT_FALSE(RasterImage().GetDIBbits(out, false, true, true, false, true));
    EXPECT_EQ(out, "untouched");
}

TEST(RasterImage, SetDIBbits) {
    RasterImage dib;
    ASSERT_TRUE(dib.InitializeDIB(2, 2));
    // 32-bit RGB rows, top first, straight alpha: red 255 at alpha 128 becomes 128.
    QByteArray rows("\xFF\x00\x00\x80\x00\x00\x00\x00\x00\xFF\x00\xFF\x00\x00\xFF\xFF", 16);
    ASSERT_TRUE(dib.SetDIBbits(rows, false, true, false, false));
    EXPECT_TRUE(dib.Alpha());
    int32_t alpha = 0;
    EXPECT_EQ(dib.GetPixel(0, 0, alpha, true), 0x000080);
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(dib.GetPixel(1, 1, alpha, true), 0xFF0000);

    // Measured against the image's full height, whatever the rectangle.
    const QByteArray before(reinterpret_cast<const char*>(dib.BitsPointer()), 16);
    EXPECT_FALSE(dib.SetDIBbits(rows.left(15), false, true, false, false, 0, 0, 0, 1));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(dib.BitsPointer()), 16), before);
    // At the right edge nothing is written, yet the call succeeds.
    EXPECT_TRUE(dib.SetDIBbits(rows, true, true, false, false, 2, 0));
    EXPECT_FALSE(dib.SetDIBbits(QByteArray(), true, true, false, false));
    EXPECT_FALSE(dib.SetDIBbits(rows, true, true, false, false, -1, 0));

    // 24-bit input keeps the alpha bytes; opaque everywhere gives no alpha.
    RasterImage opaque;
    opaque.InitializeDIB(1, 1);
    ASSERT_TRUE(opaque.SetDIBbits(QByteArray("\x01\x02\x03\x00", 4), true, false, true, true));
    EXPECT_FALSE(opaque.Alpha());
    EXPECT_EQ(opaque.GetPixel(0, 0, alpha, true), 0x010203);
    EXPECT_EQ(alpha, 255);
}

TEST(RasterImage, StreamRangeRules) {
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    const QByteArray bmp = bmp32(3, 3, std::vector<uint32_t>(9, 0xFF010203));
    const QByteArray padded = QByteArray(7, 'x') + bmp + QByteArray(5, 'y');

    struct Case {
        const char* name;
        QByteArray bytes;
        int32_t start, length;
        bool ok;
    };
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
        RasterImage dib;
        fillSample(dib);
        QByteArray bytes = c.bytes;
        const bool result = dib.LoadPicture_Stream(bytes, 0, 0, c.start, c.length, true, 32);
        EXPECT_EQ(result, c.ok);
        EXPECT_EQ(bytes, c.bytes) << "the caller's array is not written";
        if (c.ok) {
            EXPECT_EQ(dib.Width(), 3);
            QByteArray kept;
            EXPECT_TRUE(dib.GetOrginalFormat(kept));
            EXPECT_EQ(kept, c.bytes) << "the whole array is kept";
        }
    }
    // 57 unknown bytes reach the readers and empty the image; 56 leave it as it was.
    RasterImage dib;
    fillSample(dib);
    QByteArray small(56, 'z');
    EXPECT_FALSE(dib.LoadPicture_Stream(small));
    EXPECT_EQ(dib.Width(), 2);
    QByteArray enough(57, 'z');
    EXPECT_FALSE(dib.LoadPicture_Stream(enough));
    EXPECT_EQ(dib.Handle(), 0);
    EXPECT_EQ(dib.ImageType(), -1);
}

TEST(RasterImage, FileLoads) {
    const TempFolder folder;
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 128));
    const QByteArray png = encoded(picture, "png");
    const QString pngPath = folder.write("Pictures/Logo.png", png);
    RasterImage dib;
    // The path goes through the resolver: separators and letter case as a project writes them.
    ASSERT_TRUE(dib.LoadPicture_File(folder.path() + "\\pictures\\LOGO.PNG", 0, 0, true, 32));
    EXPECT_EQ(dib.ImageType(), 10);
    EXPECT_TRUE(dib.Alpha());
    QByteArray kept;
    ASSERT_TRUE(dib.GetOrginalFormat(kept));
    EXPECT_EQ(kept, png) << "the PNG reader read the file itself, yet the file is kept";

    const QString shortFile = folder.write("short.bin", QByteArray(56, 'a'));
    EXPECT_FALSE(dib.LoadPicture_File(shortFile));
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_FALSE(dib.LoadPicture_File(folder.file("missing.png")));
    EXPECT_EQ(dib.Width(), 4);
    const QString unknown = folder.write("unknown.bin", QByteArray(57, 'a'));
    EXPECT_FALSE(dib.LoadPicture_File(unknown));
    EXPECT_EQ(dib.ImageType(), -1);

    const QString gifPath =
        folder.write("anim.gif", gif({2, 2, {0xFF0000, 0x00FF00}, {}, 0, false, {0, 1, 1, 0}}) +
                                     QByteArray(40, '\0'));
    ASSERT_TRUE(dib.LoadPicture_File(gifPath));
    EXPECT_EQ(dib.ImageType(), 9);
}

TEST(RasterImage, OtherFormatsGoThroughTheBridge) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(250, 10, 10));
    const QByteArray jpeg = encoded(picture, "jpg");
    ASSERT_FALSE(jpeg.isEmpty());
    QByteArray bytes = QByteArray(3, '\0') + jpeg;
    RasterImage dib;
    ASSERT_TRUE(dib.LoadPicture_Stream(bytes, 0, 0, 3, 0, true, 32));
    EXPECT_EQ(dib.ImageType(), 10);
    EXPECT_FALSE(dib.Alpha());
    EXPECT_EQ(dib.Width(), 8);
    int32_t alpha = 0;
    const int32_t colour = dib.GetPixel(4, 3, alpha, false);
    EXPECT_EQ(alpha, 255);
    EXPECT_GT(colour & 0xFF, 200);
    QByteArray kept;
    EXPECT_TRUE(dib.GetOrginalFormat(kept));
    EXPECT_EQ(kept, bytes);

    // Without the decoder, or with it switched off, such bytes load nothing.
    {
        ImagingCapabilities absent;
        absent.drawingLibraryPresent = false;
        const ProfileGuard guard(absent);
        RasterImage without;
        EXPECT_FALSE(without.LoadPicture_Stream(bytes, 0, 0, 3, 0, false, 32));
    }
    dib.setIsGDIplusEnabled(false);
    EXPECT_FALSE(dib.LoadPicture_Stream(bytes, 0, 0, 3, 0, false, 32));
}

TEST(RasterImage, PictureObjects) {
    RasterImage dib;
    EXPECT_FALSE(dib.LoadPicture_StdPicture(nullptr));
    const Picture empty;
    fillSample(dib);
    EXPECT_FALSE(dib.LoadPicture_StdPicture(&empty));
    EXPECT_EQ(dib.Handle(), 0);

    // A 32-bit bitmap keeps its alpha; any other depth is opaque.
    QImage straight(1, 1, QImage::Format_ARGB32);
    straight.setPixel(0, 0, qRgba(200, 0, 0, 128));
    const Picture withAlpha = Picture::fromBitmap(straight);
    ASSERT_TRUE(dib.LoadPicture_StdPicture(&withAlpha));
    EXPECT_EQ(dib.ImageType(), 6);
    EXPECT_TRUE(dib.Alpha());
    const Picture grey = Picture::fromBitmap(QImage(2, 2, QImage::Format_Grayscale8));
    ASSERT_TRUE(dib.LoadPicture_StdPicture(&grey));
    EXPECT_EQ(dib.ImageType(), 1);
    EXPECT_FALSE(dib.Alpha());

    EXPECT_EQ(Picture::HimetricToPixels(2646), 100);
    EXPECT_EQ(Picture::HimetricToPixels(2540), 96);
    EXPECT_EQ(withAlpha.Width(), 26);
    // No clipboard without a graphical application: nothing changes.
    EXPECT_FALSE(dib.LoadPicture_ClipBoard());
    EXPECT_EQ(dib.Width(), 2);
}
