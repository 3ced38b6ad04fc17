// BMP saving and the transparency checkerboard.

#include "PixelFixtures.h"
#include "PngTestBuilder.h"

#include "graphics/RasterImage.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

uint32_t littleEndian(const QByteArray& bytes, int at, int size) {
    uint32_t value = 0;
    // Starts at the highest byte and shifts it up: 4E 00 00 00 gives 78. The cast to uint8_t keeps
    // bytes of 0x80 and above from being sign-extended where char is signed.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes.at(at + i));
    return value;
}

} // namespace

TEST(SaveBmp, BmpSizesAndHeader) {
    // The file size is 54 bytes of headers plus the padded rows. Three pixels of 24 bits take 9
    // bytes, padded to 12, and two rows make 78; with 32 bits a row is 12 bytes already, so the
    // size is the same.
    const struct {
        int32_t width, height;
        bool alpha;
        int fileSize, bitsPerPixel;
    } cases[] = {
        {3, 2, false, 78, 24},                        // rows of 9 bytes padded to 12
        {3, 2, true, 78, 32},  {1, 1, false, 58, 24}, // one pixel and one padding byte
        {1, 1, true, 58, 32},  {5, 3, false, 54 + 3 * 16, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " alpha " << c.alpha);
        const auto raster =
            imageFromPixels(c.width, c.height,
                            std::vector<uint32_t>(size_t(c.width * c.height), 0xFF405060), c.alpha);
        QByteArray bmp;
        ASSERT_TRUE(raster->saveBmp(bmp));
        // Must hold before the fields are read, as the offsets below reach up to byte 53.
        ASSERT_EQ(bmp.size(), c.fileSize);
        EXPECT_TRUE(bmp.startsWith("BM"));
        EXPECT_EQ(littleEndian(bmp, 2, 4), uint32_t(c.fileSize));
        EXPECT_EQ(littleEndian(bmp, 6, 4), 0u);
        // The pixels start at 54, after the 14-byte file header and the 40-byte information
        // header, whose own size follows at 14.
        EXPECT_EQ(littleEndian(bmp, 10, 4), 54u);
        EXPECT_EQ(littleEndian(bmp, 14, 4), 40u);
        EXPECT_EQ(littleEndian(bmp, 18, 4), uint32_t(c.width));
        // A positive height marks the rows as stored from the bottom up.
        EXPECT_EQ(littleEndian(bmp, 22, 4), uint32_t(c.height));
        EXPECT_EQ(littleEndian(bmp, 26, 2), 1u);
        EXPECT_EQ(littleEndian(bmp, 28, 2), uint32_t(c.bitsPerPixel));
        EXPECT_EQ(littleEndian(bmp, 30, 4), 0u);
        EXPECT_EQ(littleEndian(bmp, 34, 4), uint32_t(c.fileSize - 54));
        // Resolution and palette counts, which stay zero.
        for (int i = 38; i < 54; ++i)
            EXPECT_EQ(bmp.at(i), 0);
    }
}

TEST(SaveBmp, BmpPixels) {
    // Top row: red, transparent; bottom row: green, blue half transparent (premultiplied).
    const std::vector<uint32_t> pixels{0xFFFF0000, 0x00000000, 0xFF00FF00, 0x80000080};
    {
        const auto raster = imageFromPixels(2, 2, pixels, true);
        QByteArray bmp;
        ASSERT_TRUE(raster->saveBmp(bmp));
        // 32 bits: the stored bytes as they are, bottom row first.
        EXPECT_EQ(bmp.mid(54), QByteArray(reinterpret_cast<const char*>(raster->bits()), 16));
        // The engine reads its own file back unchanged.
        RasterImage back;
        ASSERT_TRUE(back.loadStream(bmp));
        EXPECT_EQ(pixelsOf(back), pixels);
    }
    {
        // 0xFF010203 has three different colour bytes, so a swapped channel order cannot go
        // unnoticed.
        const auto opaque =
            imageFromPixels(2, 2, {0xFFFF0000, 0xFF010203, 0xFF00FF00, 0xFF0000FF}, false);
        QByteArray bmp;
        ASSERT_TRUE(opaque->saveBmp(bmp));
        // Two pixels of three bytes make 6, padded to 8 a row. The casts are needed because 255 in
        // a braced list does not fit a signed char.
        const char expected[] = {
            0, char(255), 0,         char(255), 0, 0, 0, 0,  // green, blue, pad
            0, 0,         char(255), 3,         2, 1, 0, 0}; // red, 010203, pad
        EXPECT_EQ(bmp.mid(54), QByteArray(expected, 16));
        // Qt serves as an independent reader: the pixel at the top right confirms both the row
        // order and the channel order.
        const QImage qt = QImage::fromData(bmp, "BMP");
        ASSERT_EQ(qt.size(), QSize(2, 2));
        EXPECT_EQ(qt.pixel(1, 0), 0xFF010203u);
    }
    // A refused save must leave the caller's bytes alone.
    QByteArray untouched("kept");
    EXPECT_FALSE(RasterImage().saveBmp(untouched));
    EXPECT_EQ(untouched, "kept");
}

TEST(PaintCheckerboard, SquaresAlternateFromTheTopLeft) {
    RasterImage raster;
    // Neither side is a multiple of 12, so the last column and row of squares are cut short.
    ASSERT_TRUE(raster.create(30, 20));
    ASSERT_TRUE(raster.paintCheckerboard(12, 0x112233, 0xC0C0C0));
    const uint32_t first = 0xFF332211; // 0x00BBGGRR stored as blue, green, red, alpha
    const uint32_t second = 0xFFC0C0C0;
    // The first colour belongs where x / 12 + y / 12, in whole numbers, is even: 24, 0 gives 2,
    // while 29, 19 gives 2 + 1 and takes the second.
    const struct {
        int x, y;
        uint32_t expected;
    } points[] = {
        {0, 0, first},   {11, 11, first}, {12, 0, second}, {23, 11, second}, {24, 0, first},
        {29, 11, first}, {0, 12, second}, {12, 12, first}, {29, 19, second}, {11, 19, second},
    };
    for (const auto& p : points)
        EXPECT_EQ(pixelAt(raster, p.x, p.y), p.expected) << p.x << ", " << p.y;
    EXPECT_FALSE(raster.hasAlpha());
    EXPECT_EQ(raster.imageType(), 64);
    for (const uint32_t pixel : pixelsOf(raster))
        ASSERT_EQ(pixel >> 24, 255u);

    // A square size of 0 is refused on a valid picture, and an empty picture is refused with a
    // valid size.
    EXPECT_FALSE(raster.paintCheckerboard(0, 0, 0));
    EXPECT_FALSE(RasterImage().paintCheckerboard(8, 0, 0));
}
