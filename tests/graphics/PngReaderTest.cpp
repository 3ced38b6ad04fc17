// The PNG reader on small files built in the test: pixel conversion, transparency, interlacing,
// the chunk walk's decisions and its safety on broken input.

#include "PngTestBuilder.h"

#include "core/ZlibLibrary.h"
#include "graphics/PngReader.h"
#include "graphics/RasterImage.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

using test::bigEndian32;
using test::bytes;
using test::ihdrData;
using test::pixelAt;
using test::pngChunk;
using test::pngFile;
using test::pngSignature;
using test::zlibStored;

// Holds the two outcomes of a load apart: taken is what load() returned, hasImage() tells whether
// pixels came out. Input that starts as PNG but is broken gives taken true with no image, so a
// test of a broken file has to look at both.
struct Result {
    bool taken = false;
    RasterImage raster;
    bool hasImage() const { return raster.hasImage(); }
};

// Uses a new PngReader for each call and passes the whole array as the range. The caller supplies
// the Result, so a test can put a picture in the raster beforehand or decode twice into the same
// one.
void decode(const QByteArray& file, Result& result) {
    PngReader parser;
    result.taken = parser.load(file, result.raster, 0, int32_t(file.size()));
}

// Filtered rows with filter type 0 from rows of samples.
QByteArray plainRows(const std::vector<QByteArray>& rows) {
    // Nothing here checks the rows against the header, so a caller can give fewer rows than the
    // declared height to build a stream that ends early.
    QByteArray out;
    for (const QByteArray& row : rows)
        out += char(0) + row;
    return out;
}

// The same pixels laid out in the seven interlace passes, each row with filter type 0. Samples
// are whole bytes, bytesPerPixel each.
QByteArray interlacedRows(const std::vector<QByteArray>& rows, int width, int bytesPerPixel) {
    // Each pass is first row, first column, row step, column step. {0, 4, 8, 8} takes every eighth
    // column from column 4 on every eighth row from row 0.
    static const int passes[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                     {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
    QByteArray out;
    for (const auto& pass : passes) {
        // A pass without columns must add nothing, not even filter bytes, or all later passes
        // would be read from the wrong place. A picture 3 wide has no second pass, which starts at
        // column 4. A pass without rows needs no such check, as its row loop does not run.
        if (pass[1] >= width) continue;
        for (int y = pass[0]; y < int(rows.size()); y += pass[2]) {
            out += char(0);
            for (int x = pass[1]; x < width; x += pass[3])
                out += rows[y].mid(x * bytesPerPixel, bytesPerPixel);
        }
    }
    return out;
}

class PngReaderTest : public testing::Test {
  protected:
    // The hidden flag is static and outlives a test. Resetting it here also covers tests that an
    // ASSERT leaves early, so that later tests do not run without zlib by accident.
    void TearDown() override { ZlibLibrary::setHiddenForTesting(false); }
};

TEST_F(PngReaderTest, PremultipliesByTruncatingAndStoresBlueFirst) {
    Result r;
    decode(pngFile(ihdrData(3, 1, 8, 6),
                   plainRows({bytes({200, 100, 50, 128, 200, 100, 50, 255, 200, 100, 50, 0})})),
           r);
    ASSERT_TRUE(r.hasImage());
    // 200 * 128 / 255 = 100.39, 100 * 128 / 255 = 50.19 and 50 * 128 / 255 = 25.09, cut to 100, 50
    // and 25. Read as a number, the pixel has alpha in its top byte and blue in its lowest.
    EXPECT_EQ(pixelAt(r.raster, 0, 0), 0x80643219u); // blue 25, green 50, red 100, alpha 128
    EXPECT_EQ(pixelAt(r.raster, 1, 0), 0xFFC86432u);
    // Alpha 0 wipes out the colour as well, so the 200, 100, 50 of the third pixel leave no trace.
    EXPECT_EQ(pixelAt(r.raster, 2, 0), 0u);
    EXPECT_TRUE(r.raster.hasAlpha());
    EXPECT_EQ(r.raster.imageType(), 10);
}

TEST_F(PngReaderTest, SixteenBitSamplesKeepTheirHighByte) {
    // The same twelve bytes serve as three RGBA pixels and as six grey-alpha pixels, which is why
    // the widths below are 3 and 6.
    const QByteArray high = bytes({200, 100, 50, 128, 7, 9, 11, 255, 1, 2, 3, 77});
    QByteArray wide;
    // The low bytes run from 0xA5 up, large enough to expose a reader that rounds: sample 7
    // becomes 0x07A9, which is 7.63 on the 8-bit scale and would round to 8.
    for (int i = 0; i < high.size(); ++i)
        wide += high.mid(i, 1) + char(0xA5 + i);
    Result narrow, deep, grey8, grey16;
    decode(pngFile(ihdrData(3, 1, 8, 6), plainRows({high})), narrow);
    decode(pngFile(ihdrData(3, 1, 16, 6), plainRows({wide})), deep);
    decode(pngFile(ihdrData(6, 1, 8, 4), plainRows({high})), grey8);
    decode(pngFile(ihdrData(6, 1, 16, 4), plainRows({wide})), grey16);
    ASSERT_TRUE(narrow.hasImage() && deep.hasImage() && grey8.hasImage() && grey16.hasImage());
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixelAt(deep.raster, x, 0), pixelAt(narrow.raster, x, 0));
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(pixelAt(grey16.raster, x, 0), pixelAt(grey8.raster, x, 0));
}

// A pixel is transparent exactly when every bit of its samples equals the key: the low bytes of
// 16-bit samples count, and a key beyond an 8-bit sample's range matches nothing.
TEST_F(PngReaderTest, ColourKeysCompareWholeSamples) {
    // key is the tRNS data, two bytes per sample at every depth, while transparent and opaque are
    // packed rows at the image's own depth.
    struct Case {
        const char* name;
        int depth, colourType;
        QByteArray key, transparent, opaque;
    };
    // The opaque 16-bit rows share their high bytes with the key, so comparing after the cut to 8
    // bits would wrongly match them. In the out of range case the red key is 0x010A = 266;
    // comparing its low byte alone would match the sample 10. For grey4 the sample is the upper
    // half of the byte, so 0x50 holds 5.
    const Case cases[] = {
        {"rgb16", 16, 2, bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
         bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), bytes({0x12, 0x35, 0x56, 0x78, 0x9A, 0xBD})},
        {"grey16", 16, 0, bytes({0x12, 0x34}), bytes({0x12, 0x34}), bytes({0x12, 0x99})},
        {"rgb8", 8, 2, bytes({0, 10, 0, 20, 0, 30}), bytes({10, 20, 30}), bytes({10, 20, 31})},
        {"rgb8 key out of range", 8, 2, bytes({1, 10, 0, 20, 0, 30}), QByteArray(),
         bytes({10, 20, 30})},
        {"grey8", 8, 0, bytes({0, 7}), bytes({7}), bytes({8})},
        {"grey4", 4, 0, bytes({0, 5}), bytes({0x50}), bytes({0x60})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool keyed : {false, true}) {
            const QByteArray& samples = keyed ? c.transparent : c.opaque;
            // An empty transparent row marks a key that no sample can equal, which leaves just the
            // opaque half to run.
            if (samples.isEmpty()) continue;
            Result r;
            decode(pngFile(ihdrData(1, 1, c.depth, c.colourType), plainRows({samples}),
                           pngChunk("tRNS", c.key)),
                   r);
            ASSERT_TRUE(r.hasImage());
            // This holds for the opaque pixel too: the flag follows from the tRNS chunk being
            // there, not from a pixel having matched it.
            EXPECT_TRUE(r.raster.hasAlpha());
            EXPECT_EQ(pixelAt(r.raster, 0, 0) >> 24, keyed ? 0u : 255u);
        }
    }
}

TEST_F(PngReaderTest, RgbWithoutTransparencyIsOpaque) {
    Result r;
    decode(pngFile(ihdrData(2, 1, 8, 2), plainRows({bytes({0, 0, 0, 9, 8, 7})})), r);
    ASSERT_TRUE(r.hasImage());
    EXPECT_FALSE(r.raster.hasAlpha());
    EXPECT_EQ(pixelAt(r.raster, 0, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(r.raster, 1, 0), 0xFF090807u);
}

TEST_F(PngReaderTest, GreyRampsOfSmallDepths) {
    Result one, two;
    // Samples are packed from the top bit down: 0x40 is 01000000, giving 0 then 1, and 0x1B is 00
    // 01 10 11, giving 0, 1, 2, 3.
    decode(pngFile(ihdrData(2, 1, 1, 0), plainRows({bytes({0x40})})), one);
    decode(pngFile(ihdrData(4, 1, 2, 0), plainRows({bytes({0x1B})})), two);
    ASSERT_TRUE(one.hasImage() && two.hasImage());
    EXPECT_EQ(pixelAt(one.raster, 0, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(one.raster, 1, 0), 0xFFFFFFFFu);
    // A two-bit sample is scaled by 85, so that 3 reaches 255. Multiplying by 0x010101 copies the
    // grey into all three colour channels, 85 giving 0x555555.
    const uint32_t greys[] = {0, 85, 170, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixelAt(two.raster, x, 0), 0xFF000000u | greys[x] * 0x010101u);
    EXPECT_FALSE(two.raster.hasAlpha());
}

TEST_F(PngReaderTest, PaletteTransparencyPadsWithOpaqueEntries) {
    QByteArray palette;
    for (int i = 0; i < 16; ++i)
        palette += bytes({i * 16, 255, 0});
    // Samples 0, 1, 2, 15.
    Result r;
    // The tRNS chunk gives alpha for entries 0 and 1; entries 2 and 15 lie beyond its end and
    // count as 255. With four bits a sample the upper half of each byte comes first, so 0x2F is 2
    // then 15.
    decode(pngFile(ihdrData(4, 1, 4, 3), plainRows({bytes({0x01, 0x2F})}),
                   pngChunk("PLTE", palette) + pngChunk("tRNS", bytes({0, 128}))),
           r);
    ASSERT_TRUE(r.hasImage());
    EXPECT_TRUE(r.raster.hasAlpha());
    EXPECT_EQ(pixelAt(r.raster, 0, 0), 0u);
    // 16 * 128 / 255 = 8.03 is cut to 8, and 255 * 128 / 255 is exactly 128.
    EXPECT_EQ(pixelAt(r.raster, 1, 0), 0x80088000u); // red 16 and green 255 at alpha 128
    EXPECT_EQ(pixelAt(r.raster, 2, 0), 0xFF20FF00u);
    EXPECT_EQ(pixelAt(r.raster, 3, 0), 0xFFF0FF00u);
}

TEST_F(PngReaderTest, PaletteEdgeCases) {
    // No PLTE: black, with white as entry 1 of a two-colour image.
    Result noPalette1, noPalette2, shortPalette, tenBytes, greyWithPalette;
    decode(pngFile(ihdrData(2, 1, 1, 3), plainRows({bytes({0x40})})), noPalette1);
    ASSERT_TRUE(noPalette1.hasImage());
    EXPECT_EQ(pixelAt(noPalette1.raster, 0, 0), 0xFF000000u);
    EXPECT_EQ(pixelAt(noPalette1.raster, 1, 0), 0xFFFFFFFFu);
    // 0x10 is 00 01 00 00, so pixel 1 has sample 1 here too. At two bits a sample that entry stays
    // black; the white entry belongs to the one-bit case above.
    decode(pngFile(ihdrData(2, 1, 2, 3), plainRows({bytes({0x10})})), noPalette2);
    ASSERT_TRUE(noPalette2.hasImage());
    EXPECT_EQ(pixelAt(noPalette2.raster, 1, 0), 0xFF000000u);

    // A sample whose entry the palette lacks spoils the image.
    decode(pngFile(ihdrData(1, 1, 8, 3), plainRows({bytes({5})}),
                   pngChunk("PLTE", bytes({1, 2, 3, 4, 5, 6}))),
           shortPalette);
    // The signature was good, so the data counts as PNG even though the sample 5 finds just two
    // palette entries.
    EXPECT_TRUE(shortPalette.taken);
    EXPECT_FALSE(shortPalette.hasImage());

    // A PLTE whose length is not a multiple of 3 ends the walk; a grey image ignores PLTE.
    const QByteArray badPalette = pngChunk("PLTE", QByteArray(10, char(1)));
    decode(pngFile(ihdrData(1, 1, 8, 3), plainRows({bytes({0})}), badPalette), tenBytes);
    EXPECT_FALSE(tenBytes.hasImage());
    decode(pngFile(ihdrData(1, 1, 8, 0), plainRows({bytes({9})}), badPalette), greyWithPalette);
    ASSERT_TRUE(greyWithPalette.hasImage());
    EXPECT_EQ(pixelAt(greyWithPalette.raster, 0, 0), 0xFF090909u);
}

TEST_F(PngReaderTest, TransparencyChunkIgnoredWhereItDoesNotApply) {
    Result rgba, palette;
    decode(pngFile(ihdrData(1, 1, 8, 6), plainRows({bytes({1, 2, 3, 255})}),
                   pngChunk("tRNS", bytes({0, 1, 0, 2, 0, 3}))),
           rgba);
    // The key 1, 2, 3 equals this pixel's colour, so applying it would make the pixel transparent.
    // An RGBA image takes its alpha from its own samples instead.
    ASSERT_TRUE(rgba.hasImage());
    EXPECT_EQ(pixelAt(rgba.raster, 0, 0), 0xFF010203u);

    QByteArray entries;
    for (int i = 0; i < 5; ++i)
        entries += bytes({10 * i, 0, 0});
    // Three alpha bytes for five entries: 0 to 2 become transparent, while 3 and 4 keep their
    // reds, 30 (0x1E) and 40 (0x28).
    decode(pngFile(ihdrData(5, 1, 8, 3), plainRows({bytes({0, 1, 2, 3, 4})}),
                   pngChunk("PLTE", entries) + pngChunk("tRNS", bytes({0, 0, 0}))),
           palette);
    ASSERT_TRUE(palette.hasImage());
    EXPECT_EQ(pixelAt(palette.raster, 2, 0), 0u);
    EXPECT_EQ(pixelAt(palette.raster, 3, 0), 0xFF1E0000u);
    EXPECT_EQ(pixelAt(palette.raster, 4, 0), 0xFF280000u);
}

TEST_F(PngReaderTest, InterlacedImagesMatchPlainOnes) {
    // The sizes make different passes empty: 1x1 fills just the first, 8x3 has no row 4 for the
    // third, 3x8 no column 4 for the second, and 2x9 lacks the second and fourth. 13x11 goes past
    // one 8x8 block both ways.
    const struct { int width, height; } sizes[] = {{1, 1}, {8, 3}, {3, 8}, {13, 11}, {2, 9}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        std::vector<QByteArray> rows;
        for (int y = 0; y < size.height; ++y) {
            QByteArray row;
            // x * 19 + y differs at every position because y stays below 19, so a misplaced pixel
            // can be noticed. At 13x11 the largest samples are 238, 242 and 150 for the first,
            // second and alpha, all within a byte.
            for (int x = 0; x < size.width; ++x)
                row += bytes({x * 19 + y, y * 23 + x, x ^ y, 128 + x + y});
            rows.push_back(row);
        }
        Result plain, interlaced;
        decode(pngFile(ihdrData(size.width, size.height, 8, 6), plainRows(rows)), plain);
        decode(pngFile(ihdrData(size.width, size.height, 8, 6, 1),
                       interlacedRows(rows, size.width, 4)),
               interlaced);
        ASSERT_TRUE(plain.hasImage() && interlaced.hasImage());
        // At four bytes a pixel the rows need no padding, so the buffers can be compared whole.
        // This relies on both images being stored in the same row order.
        EXPECT_EQ(std::memcmp(plain.raster.bits(), interlaced.raster.bits(),
                              size_t(size.width) * size.height * 4),
                  0);
    }
}

TEST_F(PngReaderTest, UnknownFilterType) {
    // A plain image keeps that row as stored; an interlaced one yields no image.
    Result plain, interlaced;
    decode(pngFile(ihdrData(2, 2, 8, 0), bytes({0, 10, 20, 5, 30, 40})), plain);
    ASSERT_TRUE(plain.hasImage());
    // The second row has filter type 5 and samples 30 and 40. Pixel 1 reads 40 (0x28), the stored
    // byte with nothing added.
    EXPECT_EQ(pixelAt(plain.raster, 1, 1), 0xFF282828u);
    decode(pngFile(ihdrData(1, 1, 8, 0, 1), bytes({5, 10})), interlaced);
    EXPECT_TRUE(interlaced.taken);
    EXPECT_FALSE(interlaced.hasImage());
}

TEST_F(PngReaderTest, UndoesEveryFilter) {
    // Two grey-alpha pixels a row: Sub, Up, Average and Paeth against known rows.
    const QByteArray filtered = bytes({0, 10, 20, 30, 40,  // none
                                       1, 1,  2,  3,  4,   // sub: 1 2 4 6
                                       2, 1,  1,  1,  1,   // up: 2 3 5 7
                                       3, 1,  1,  1,  1,   // average: 2 2 4 5
                                       4, 1,  1,  1,  1}); // paeth: 3 3 5 6
    Result r;
    decode(pngFile(ihdrData(2, 5, 8, 4), filtered), r);
    ASSERT_TRUE(r.hasImage());
    // The three colour channels of a grey pixel are equal, so the lowest byte stands for all of
    // them.
    auto grey = [&](int x, int y) { return pixelAt(r.raster, x, y) & 0xFF; };
    auto alpha = [&](int x, int y) { return pixelAt(r.raster, x, y) >> 24; };
    // These are the samples before premultiplying. Neighbours to the left are two bytes back, one
    // whole pixel. Average, last byte: (2 + 7) / 2 = 4, plus 1 is 5. Paeth, last byte: left 3,
    // above 5, upper left 2 give 3 + 5 - 2 = 6; above is nearest, so 5 + 1 = 6.
    const uint32_t expected[5][4] = {
        {10, 20, 30, 40}, {1, 2, 4, 6}, {2, 3, 5, 7}, {2, 2, 4, 5}, {3, 3, 5, 6}};
    for (int y = 0; y < 5; ++y) {
        // Alpha is not changed by premultiplying, so it shows the unfiltered sample directly.
        EXPECT_EQ(alpha(0, y), expected[y][1]);
        EXPECT_EQ(alpha(1, y), expected[y][3]);
        // Colour is premultiplied: grey * alpha / 255.
        EXPECT_EQ(grey(0, y), expected[y][0] * expected[y][1] / 255);
    }
}

TEST_F(PngReaderTest, TopRowIsTheLastRowInMemory) {
    Result r;
    decode(pngFile(ihdrData(1, 3, 8, 0), plainRows({bytes({1}), bytes({2}), bytes({3})})), r);
    ASSERT_TRUE(r.hasImage());
    // Reads the memory itself rather than going through pixelAt, which counts rows from the top of
    // the picture and so would hide the storage order.
    const uint8_t* bits = r.raster.bits();
    EXPECT_EQ(bits[0], 3);
    // With three rows, the one two strides in is the last in memory and holds the top row's sample
    // 1.
    EXPECT_EQ(bits[2 * r.raster.rowBytes()], 1);
}

TEST_F(PngReaderTest, ColourTypesWithAlphaAlwaysReportAlpha) {
    Result grey, rgb;
    decode(pngFile(ihdrData(1, 1, 8, 4), plainRows({bytes({1, 255})})), grey);
    decode(pngFile(ihdrData(1, 1, 8, 6), plainRows({bytes({1, 2, 3, 255})})), rgb);
    // Both pixels have alpha 255, so a flag worked out by searching for transparent pixels would
    // be false here. The colour type decides.
    EXPECT_TRUE(grey.raster.hasAlpha());
    EXPECT_TRUE(rgb.raster.hasAlpha());
}

TEST_F(PngReaderTest, DataThatEndsEarlyLeavesZeroRows) {
    // Only the first of four rows is stored; the others decode from zero bytes.
    QByteArray entries = bytes({7, 8, 9, 1, 1, 1});
    Result rgba, rgb, palette;
    decode(pngFile(ihdrData(2, 4, 8, 6), plainRows({bytes({1, 2, 3, 255, 4, 5, 6, 255})})), rgba);
    decode(pngFile(ihdrData(2, 4, 8, 2), plainRows({bytes({1, 2, 3, 4, 5, 6})})), rgb);
    decode(pngFile(ihdrData(2, 4, 8, 3), plainRows({bytes({1, 1})}), pngChunk("PLTE", entries)),
           palette);
    ASSERT_TRUE(rgba.hasImage() && rgb.hasImage() && palette.hasImage());
    EXPECT_EQ(pixelAt(rgba.raster, 1, 0), 0xFF040506u);
    // Zero bytes mean something different for each colour type: a transparent pixel for RGBA,
    // opaque black for RGB, and palette entry 0 for indexed samples.
    EXPECT_EQ(pixelAt(rgba.raster, 1, 3), 0u);
    EXPECT_EQ(pixelAt(rgb.raster, 1, 3), 0xFF000000u);
    EXPECT_EQ(pixelAt(palette.raster, 0, 0), 0xFF010101u);
    EXPECT_EQ(pixelAt(palette.raster, 0, 3), 0xFF070809u);
}

TEST_F(PngReaderTest, EarlierDecodesLeaveNothingBehind) {
    // The decompression buffer is kept between loads; rows a short stream does not reach must
    // still decode from zero bytes, not from what an earlier picture left.
    std::vector<QByteArray> full(64, QByteArray(256 * 4, char(200)));
    Result first, second;
    decode(pngFile(ihdrData(256, 64, 8, 6), plainRows(full)), first);
    ASSERT_TRUE(first.hasImage());
    // 200 * 200 / 255 = 156.86, cut to 156 (0x9C), with alpha 200 (0xC8).
    EXPECT_EQ(pixelAt(first.raster, 255, 63), 0xC89C9C9Cu);
    for (const bool hidden : {false, true}) {
        ZlibLibrary::setHiddenForTesting(hidden);
        // One row of 1025 bytes stands for the 65600 that the header implies. The same raster is
        // used in both rounds, so the load must also replace the picture of the round before.
        decode(pngFile(ihdrData(256, 64, 8, 6), plainRows({full[0]})), second);
        ASSERT_TRUE(second.hasImage());
        EXPECT_EQ(pixelAt(second.raster, 255, 0), 0xC89C9C9Cu);
        // The first pixel past the supplied data and the last one of the picture bound the area
        // where old bytes of 200 would show up.
        EXPECT_EQ(pixelAt(second.raster, 0, 1), 0u);
        EXPECT_EQ(pixelAt(second.raster, 255, 63), 0u);
    }
}

TEST_F(PngReaderTest, LargeDeclaredSizeWithLittleData) {
    // The header asks for a large picture; the stored rows are few and the rest is zero.
    Result r;
    // 16000 bytes are exactly one row of 4000 RGBA pixels, while the full picture takes 48 million
    // bytes. A short stream must not be refused for that gap alone.
    decode(pngFile(ihdrData(4000, 3000, 8, 6), plainRows({QByteArray(16000, char(255))})), r);
    ASSERT_TRUE(r.hasImage());
    EXPECT_EQ(pixelAt(r.raster, 3999, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(r.raster, 3999, 2999), 0u);
}

TEST_F(PngReaderTest, NotPngLeavesTheImageAlone) {
    Result r;
    // The raster starts at 2x2 while the file describes 1x1, so the width tells whether the
    // refused load touched it.
    ASSERT_TRUE(r.raster.create(2, 2));
    QByteArray file = pngFile(ihdrData(1, 1, 8, 0), plainRows({bytes({1})}));
    file[1] = 'X';
    decode(file, r);
    EXPECT_FALSE(r.taken);
    EXPECT_EQ(r.raster.width(), 2);
    EXPECT_TRUE(r.raster.hasImage());
}

TEST_F(PngReaderTest, ChunkWalkAcceptsAnyOrderAndSkipsUnknownChunks) {
    const QByteArray rows = plainRows({bytes({1, 2}), bytes({3, 4})});
    // The cuts at bytes 3 and 8 leave no piece that is a zlib stream by itself. The reader has to
    // join the IDAT data in file order, including the part that comes before the size is known.
    const QByteArray stream = zlibStored(rows);
    // IDAT split in three, one part before IHDR, with ancillary and unknown critical chunks.
    const QByteArray file = pngSignature() + pngChunk("IDAT", stream.left(3)) +
                            pngChunk("tEXt", "Title\0x") + pngChunk("IHDR", ihdrData(2, 2, 8, 0)) +
                            pngChunk("gAMA", bigEndian32(45455)) +
                            pngChunk("IDAT", stream.mid(3, 5)) + pngChunk("ZZZZ", "critical") +
                            pngChunk("IDAT", stream.mid(8)) + pngChunk("IEND", {});
    Result r;
    decode(file, r);
    ASSERT_TRUE(r.hasImage());
    // This sample comes from the third piece, so it is right just when all three were joined.
    EXPECT_EQ(pixelAt(r.raster, 1, 1), 0xFF040404u);
}

TEST_F(PngReaderTest, BrokenChunkWalkNeverLoopsAndGivesNoImage) {
    const QByteArray ihdr = pngChunk("IHDR", ihdrData(1, 1, 8, 0));
    const QByteArray idat = pngChunk("IDAT", zlibStored(plainRows({bytes({1})})));
    // Header and image data are complete and valid, so in the cases built on head the missing
    // picture is due to how the walk ends.
    const QByteArray head = pngSignature() + ihdr + idat;
    // A chunk takes 12 bytes besides its data. Read as signed, 0xFFFFFFF4 is -12, so adding 12
    // moves the walk by 0 and it would stay on the same chunk for good. 0x80000000 is the lowest
    // signed 32-bit value.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"chunk runs past the end", head + bigEndian32(100) + "tEXtabc"},
        {"length 2^31", head + bigEndian32(0x80000000u) + "tEXt" + QByteArray(16, 0)},
        {"length -12", head + bigEndian32(0xFFFFFFF4u) + "tEXt" + QByteArray(16, 0)},
        {"length -1", head + bigEndian32(0xFFFFFFFFu) + "IDAT" + QByteArray(16, 0)},
        {"no IEND", head},
        {"a few bytes past the last chunk", head + "\0\0\0"},
        {"no IHDR", pngSignature() + idat + pngChunk("IEND", {})},
        {"no IDAT", pngSignature() + ihdr + pngChunk("IEND", {})},
        {"only a signature", pngSignature()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r;
        decode(c.file, r);
        // The signature alone settles this result, even where nothing follows it.
        EXPECT_TRUE(r.taken);
        EXPECT_FALSE(r.hasImage());
    }
}

TEST_F(PngReaderTest, HeaderChecks) {
    // After the colour type, ihdrData takes interlace, compression and filter method, in that
    // order. The two large sizes sit on either side of the area limit: 8192 * 8192 = 67108864 is
    // refused and 8192 * 8191 = 67100672 accepted. 32768 x 1 is small in area and fails on width
    // alone.
    const struct {
        const char* name;
        QByteArray header;
        bool accepted;
    } cases[] = {
        {"width 0", ihdrData(0, 1, 8, 0), false},
        {"negative height", ihdrData(1, -5, 8, 0), false},
        {"compression 1", ihdrData(1, 1, 8, 0, 0, 1), false},
        {"filter method 1", ihdrData(1, 1, 8, 0, 0, 0, 1), false},
        {"depth 3", ihdrData(1, 1, 3, 0), false},
        {"colour type 5", ihdrData(1, 1, 8, 5), false},
        {"interlace 2", ihdrData(1, 1, 8, 0, 2), false},
        {"RGB of 4 bits", ihdrData(1, 1, 4, 2), false},
        {"palette of 16 bits", ihdrData(1, 1, 16, 3), false},
        {"8192 x 8192", ihdrData(8192, 8192, 1, 0), false},
        {"wider than 32767", ihdrData(32768, 1, 1, 0), false},
        {"short header", ihdrData(1, 1, 8, 0).left(12), false},
        {"8192 x 8191", ihdrData(8192, 8191, 1, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At one bit a pixel a row of 8192 takes 1024 bytes plus its filter byte, hence 1025 times
        // 8191 rows for the accepted case.
        Result r;
        // An accepted picture this large needs data that can fill a good part of it.
        decode(
            pngFile(c.header, c.accepted ? QByteArray(1025 * 8191, '\0') : plainRows({bytes({0})})),
            r);
        EXPECT_TRUE(r.taken);
        EXPECT_EQ(r.hasImage(), c.accepted);
    }
}

TEST_F(PngReaderTest, CrcsAreCheckedOnlyWithZlib) {
    const QByteArray rows = plainRows({bytes({1, 2, 3})});
    const QByteArray badIdat = pngSignature() + pngChunk("IHDR", ihdrData(1, 1, 8, 2)) +
                               pngChunk("IDAT", zlibStored(rows), true) + pngChunk("IEND", {});
    // The key equals the single pixel, so its alpha shows whether the chunk was used.
    const QByteArray badKey =
        pngFile(ihdrData(1, 1, 8, 2), rows, pngChunk("tRNS", bytes({0, 1, 0, 2, 0, 3}), true));
    const QByteArray badHeader = pngSignature() + pngChunk("IHDR", ihdrData(1, 1, 8, 2), true) +
                                 pngChunk("IDAT", zlibStored(rows)) + pngChunk("IEND", {});
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "without zlib" : "with zlib");
        ZlibLibrary::setHiddenForTesting(hidden);
        Result idat, key, header;
        decode(badIdat, idat);
        decode(badKey, key);
        decode(badHeader, header);
        // With zlib a wrong CRC in IHDR or IDAT costs the whole picture, while one in tRNS costs
        // just the transparency. Without zlib all three chunks are used as they stand.
        EXPECT_EQ(idat.hasImage(), hidden);
        EXPECT_EQ(header.hasImage(), hidden);
        ASSERT_TRUE(key.hasImage());
        EXPECT_EQ(key.raster.hasAlpha(), hidden);
        EXPECT_EQ(pixelAt(key.raster, 0, 0) >> 24, hidden ? 0u : 255u);
    }
}

TEST_F(PngReaderTest, ImageDataIsInflatedWithoutZlibEvenWhereZlibIsThere) {
    // Without this the count below would stay the same for the wrong reason, as there would be no
    // zlib to call.
    ASSERT_TRUE(ZlibLibrary::instance().available());
    // The counter is static and may already have been raised by earlier tests, so the difference
    // is what counts.
    const uint64_t before = ZlibLibrary::uncompressCallsForTesting();
    Result r;
    decode(pngFile(ihdrData(2, 1, 8, 0), plainRows({bytes({7, 9})})), r);
    ASSERT_TRUE(r.hasImage());
    EXPECT_EQ(pixelAt(r.raster, 1, 0), 0xFF090909u);
    EXPECT_EQ(ZlibLibrary::uncompressCallsForTesting(), before);
}

TEST_F(PngReaderTest, StreamsThatZlibRefusesStillDecode) {
    const QByteArray rows = plainRows({bytes({1, 2, 3, 4})});
    QByteArray wrongAdler = zlibStored(rows);
    // Flipping one bit of the last byte makes the trailing checksum wrong whatever its value, and
    // leaves the compressed data alone.
    wrongAdler[wrongAdler.size() - 1] = char(wrongAdler[wrongAdler.size() - 1] ^ 1);
    // The checksum is the last four bytes of a zlib stream, so the compressed data is still
    // complete without it.
    const QByteArray noAdler = zlibStored(rows).chopped(4);
    for (const QByteArray& stream : {wrongAdler, noAdler}) {
        Result r;
        decode(pngSignature() + pngChunk("IHDR", ihdrData(4, 1, 8, 0)) + pngChunk("IDAT", stream) +
                   pngChunk("IEND", {}),
               r);
        ASSERT_TRUE(r.hasImage());
        EXPECT_EQ(pixelAt(r.raster, 3, 0), 0xFF040404u);
    }
}

TEST_F(PngReaderTest, ReadsTheGivenRangeAndNeverWritesTheCallersBytes) {
    const QByteArray png = pngFile(ihdrData(1, 1, 8, 0), plainRows({bytes({77})}));
    const QByteArray buffer = QByteArray(13, 'a') + png + QByteArray(5, 'b');
    // Built from pointer and size to force a real copy. Plain assignment would share the bytes
    // with buffer, and a write through the shared pointer would change both and go unnoticed.
    const QByteArray before(buffer.constData(), buffer.size());
    Result inside, outside, shifted;
    PngReader parser;
    inside.taken = parser.load(buffer, inside.raster, 13, int32_t(png.size()));
    ASSERT_TRUE(inside.hasImage());
    EXPECT_EQ(pixelAt(inside.raster, 0, 0), 0xFF4D4D4Du);
    // Five bytes follow the PNG, so a length six longer ends one byte past the buffer. The range
    // is refused although a whole PNG lies inside it.
    EXPECT_FALSE(PngReader().load(buffer, outside.raster, 13, int32_t(png.size()) + 6));
    EXPECT_FALSE(PngReader().load(buffer, shifted.raster, -1, 10));
    EXPECT_EQ(buffer, before);
}

TEST_F(PngReaderTest, LoadFileReadsChunkByChunk) {
    test::TempFolder folder;
    const QByteArray png = pngFile(ihdrData(2, 1, 8, 0), plainRows({bytes({5, 6})}));
    // An empty IEND chunk is 12 bytes, so cutting 15 removes it and also breaks into the chunk
    // before. The signature is still read, hence taken without an image.
    const struct {
        const char* name;
        QByteArray bytes;
        bool taken, image;
    } cases[] = {
        {"whole", png, true, true},
        {"cut short", png.left(png.size() - 15), true, false},
        {"not PNG", QByteArray(80, 'x'), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so names must be distinct and valid as file names.
        QFile file(folder.write(c.name, c.bytes));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Result r;
        r.taken = PngReader().loadFile(file, r.raster);
        EXPECT_EQ(r.taken, c.taken);
        EXPECT_EQ(r.hasImage(), c.image);
        // The caller opens the file and keeps it: loadFile must not close it, whether it succeeds,
        // fails or refuses the data.
        EXPECT_TRUE(file.isOpen());
    }
}

} // namespace
} // namespace korvane
