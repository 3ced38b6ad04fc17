#include "ImageFixtures.h"
#include "PngTestBuilder.h"

#include "graphics/BmpReader.h"
#include "graphics/GifReader.h"
#include "graphics/PngReader.h"
#include "graphics/RasterImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

// Leaves freed heap blocks of about this size full of a pattern, so that a picture that reuses
// one without clearing it shows the pattern instead of lucky zeros.
void dirtyTheHeap(size_t bytes) {
    for (int i = 0; i < 8; ++i) {
        std::vector<uint8_t> junk(bytes + size_t(i) * 64, 0xAB);
        asm volatile("" : : "r"(junk.data()) : "memory");
    }
}

bool loadBmp(const QByteArray& bytes, RasterImage& raster) {
    dirtyTheHeap(size_t(bytes.size()) * 2);
    return BmpReader().load(bytes, raster, 0, int32_t(bytes.size()));
}

// An 8-bit run-length bitmap with a two-entry palette (0: white, 1: red).
QByteArray rle8(int32_t width, int32_t height, const QByteArray& runs) {
    QByteArray bytes("BM");
    const uint32_t offset = 14 + 40 + 2 * 4;
    putU32(bytes, offset + uint32_t(runs.size()));
    putU32(bytes, 0);
    putU32(bytes, offset);
    putU32(bytes, 40);
    putU32(bytes, uint32_t(width));
    putU32(bytes, uint32_t(height));
    putU16(bytes, 1);
    putU16(bytes, 8);
    putU32(bytes, 1); // run-length, 8 bits
    putU32(bytes, uint32_t(runs.size()));
    putU32(bytes, 2835);
    putU32(bytes, 2835);
    putU32(bytes, 2);
    putU32(bytes, 0);
    putU32(bytes, 0x00FFFFFF);
    putU32(bytes, 0x00FF0000);
    return bytes + runs;
}

} // namespace

TEST(UnreachedBitmapPixels, TruncatedBitmapShowsTransparentBlackPastItsData) {
    const int width = 16, height = 16;
    std::vector<uint32_t> pixels(size_t(width * height), 0xFF20A040u);
    QByteArray file = bmp32(width, height, pixels);
    // Keep the bottom six rows (stored first) and a few bytes of the seventh, too few for a row.
    file.truncate(54 + 6 * width * 4 + 10);

    RasterImage raster;
    ASSERT_TRUE(loadBmp(file, raster));
    const QImage image = toQImage(raster);
    ASSERT_EQ(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int stored = (height - 1 - y) * width + x; // position in the file's order
            const bool reached = stored < 6 * width;
            ASSERT_EQ(image.pixel(x, y), reached ? 0xFF20A040u : 0u) << x << "," << y;
        }
    }
}

TEST(UnreachedBitmapPixels, RunLengthBitmapEndingEarlyLeavesTheRestTransparent) {
    // Four red pixels at the start of the bottom row, then the end-of-bitmap mark.
    const QByteArray runs = bytes({4, 1, 0, 1});
    RasterImage raster;
    ASSERT_TRUE(loadBmp(rle8(8, 4, runs), raster));
    const QImage image = toQImage(raster);
    ASSERT_EQ(image.size(), QSize(8, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(image.pixel(x, y), y == 3 && x < 4 ? 0xFFFF0000u : 0u) << x << "," << y;
}

TEST(UnreachedBitmapPixels, WholeBitmapStaysOpaque) {
    const QByteArray runs = bytes({8, 1, 0, 0, 8, 0, 0, 1});
    RasterImage raster;
    ASSERT_TRUE(loadBmp(rle8(8, 2, runs), raster));
    const QImage image = toQImage(raster);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(image.pixel(x, 1), 0xFFFF0000u) << x;
        EXPECT_EQ(image.pixel(x, 0), 0xFFFFFFFFu) << x;
    }
    EXPECT_FALSE(raster.hasAlpha());
}

// A 69-byte PNG that claims 32767 x 2048 pixels of RGBA: its data can fill a few rows at most.
TEST(UnfillablePictures, TinyPngClaimingAHugePictureIsRefused) {
    const QByteArray file = pngSignature() + pngChunk("IHDR", ihdrData(32767, 2048, 8, 6)) +
                            pngChunk("IDAT", zlibStored(bytes({0}))) + pngChunk("IEND", {});
    ASSERT_EQ(file.size(), 69);
    RasterImage raster;
    PngReader().load(file, raster, 0, int32_t(file.size()));
    EXPECT_FALSE(raster.hasImage());
}

TEST(UnfillablePictures, TruncatedPngsOfSensibleSizeStillLoad) {
    struct Case {
        const char* name;
        int width, height;
        int storedRows;
    };
    // Above the always-allowed size, half the rows; below it, a single row.
    for (const Case& c :
         {Case{"large, half its rows", 2600, 2600, 1300}, Case{"small, one row", 1000, 1000, 1}}) {
        SCOPED_TRACE(c.name);
        QByteArray rows;
        for (int y = 0; y < c.storedRows; ++y)
            rows += QByteArray(1, '\0') + QByteArray(c.width * 4, char(0xFF));
        QByteArray stream = zlibStored(rows);
        stream.chop(4); // the stream is cut short: no checksum
        const QByteArray file = pngSignature() +
                                pngChunk("IHDR", ihdrData(c.width, c.height, 8, 6)) +
                                pngChunk("IDAT", stream) + pngChunk("IEND", {});
        RasterImage raster;
        ASSERT_TRUE(PngReader().load(file, raster, 0, int32_t(file.size())));
        EXPECT_EQ(raster.width(), c.width);
        EXPECT_EQ(pixelAt(raster, 0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(pixelAt(raster, 0, c.height - 1), 0u);
    }
}

namespace {

// A GIF of one frame of the given size whose data holds the given LZW sub-block bytes.
QByteArray gifWithCodes(int width, int height, const QByteArray& codes) {
    QByteArray file("GIF89a");
    putU16(file, uint16_t(width));
    putU16(file, uint16_t(height));
    file += bytes({0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2C});
    putU16(file, 0);
    putU16(file, 0);
    putU16(file, uint16_t(width));
    putU16(file, uint16_t(height));
    file += bytes({0, 2});
    for (qsizetype pos = 0; pos < codes.size(); pos += 255) {
        const QByteArray block = codes.mid(pos, 255);
        file += char(block.size());
        file += block;
    }
    return file + bytes({0, 0x3B});
}

} // namespace

TEST(UnfillablePictures, TinyGifClaimingAHugePictureIsRefused) {
    // A clear code, index 1, then the end code, all of three bits.
    const QByteArray codes = bytes({0x4C, 0x01}) + QByteArray(44, '\0');
    const QByteArray file = gifWithCodes(32767, 2048, codes);
    ASSERT_EQ(file.size(), 79);
    RasterImage raster;
    EXPECT_FALSE(GifReader().load(file, raster, 0, int32_t(file.size())));
    EXPECT_FALSE(raster.hasImage());
}

TEST(UnfillablePictures, ShortGifOfSensibleSizeStillLoads) {
    const QByteArray file = gifWithCodes(1000, 1000, bytes({0x4C, 0x01}));
    RasterImage raster;
    ASSERT_TRUE(GifReader().load(file, raster, 0, int32_t(file.size())));
    EXPECT_EQ(raster.width(), 1000);
    EXPECT_EQ(raster.height(), 1000);
}
