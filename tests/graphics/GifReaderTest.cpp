/*
 * Checks GifReader on GIF bytes built in memory: a GifSpec describes a frame, gif() turns it into
 * bytes, load() decodes them into a RasterImage and the test compares the result. Well-formed
 * frames mostly go through expectPicture, which works out the wanted colours from the same spec
 * that made the bytes. Damaged input comes from patching or cutting those bytes at offsets set by
 * the format: 13 header bytes, then 12 for a table of four colours. The return value tells whether
 * the bytes were taken as a GIF, hasImage() whether a picture came out of them.
 */
#include "ImageFixtures.h"

#include "graphics/GifReader.h"
#include "graphics/RasterImage.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <random>

using namespace korvane;
using namespace korvane::test;

namespace {

// Four entries take twelve bytes in the file; the tests that patch bytes step over the table with
// a literal 12, so another length here would shift their offsets.
const std::vector<uint32_t> kFour = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// The step of 3 per row makes neighbouring rows differ: with modulo 4 they start at 0, 3, 2, 1, so
// misplaced rows show. The modulo must not exceed the table size, since expectedPixel looks
// indices up unchecked.
std::vector<uint8_t> ramp(int width, int height, int modulo) {
    std::vector<uint8_t> indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices.push_back(uint8_t((x + 3 * y) % modulo));
    return indices;
}

bool load(const QByteArray& bytes, RasterImage& raster) {
    return GifReader().load(bytes, raster, 0, int32_t(bytes.size()));
}

// The colour the picture should show at (x, y): the table colour, or transparent.
uint32_t expectedPixel(const GifSpec& spec, int x, int y) {
    const int index = spec.indices[size_t(y * spec.width + x)];
    if (index == spec.transparentIndex) return 0;
    // A local table replaces the global one as a whole; entries are not merged.
    const auto& table = spec.localTable.empty() ? spec.globalTable : spec.localTable;
    return 0xFF000000u | table[size_t(index)];
}

// A failed ASSERT ends this helper but not the calling test. The size is checked first so that
// pixel() stays inside the picture.
void expectPicture(const GifSpec& spec, const RasterImage& raster) {
    ASSERT_EQ(raster.width(), spec.width);
    ASSERT_EQ(raster.height(), spec.height);
    const QImage image = toQImage(raster);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            ASSERT_EQ(image.pixel(x, y), expectedPixel(spec, x, y)) << x << "," << y;
}

} // namespace

TEST(GifReader, DecodesFramesWithAndWithoutTransparency) {
    // In each spec the two tables stand in the order global, local; the -1 after them means no
    // transparent index, and the flag before the indices is interlacing.
    const struct {
        const char* name;
        GifSpec spec;
        bool alpha;
    } cases[] = {
        {"plain", {5, 3, kFour, {}, -1, false, ramp(5, 3, 4)}, false},
        {"transparent index", {7, 5, kFour, {}, 2, false, ramp(7, 5, 4)}, true},
        {"interlaced", {6, 19, kFour, {}, -1, true, ramp(6, 19, 4)}, false},
        {"local table with transparency",
         {4, 4, kFour, {0x112233, 0x445566, 0x778899}, 1, false, ramp(4, 4, 3)},
         true},
        {"local table only", {3, 9, {}, {0xABCDEF, 0x010203}, -1, true, ramp(3, 9, 2)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RasterImage raster;
        ASSERT_TRUE(load(gif(c.spec), raster));
        expectPicture(c.spec, raster);
        EXPECT_EQ(raster.hasAlpha(), c.alpha);
        EXPECT_EQ(raster.imageType(), 9);
    }
}

TEST(GifReader, LargeCompressedFramesMatchQt) {
    // Enough pixels to fill the code table several times over, with runs and noise, so that the
    // table reset and the code-not-yet-in-table case are both met.
    std::mt19937 random(7);
    std::vector<uint32_t> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back(uint32_t(random()) & 0xFFFFFF);
    GifSpec spec{301, 97, palette, {}, -1, false, {}};
    // Every 300 pixels hold 150 in runs of seven equal indices, then 150 of noise. At a width of
    // 301 the pattern moves one column per row.
    for (int i = 0; i < spec.width * spec.height; ++i)
        spec.indices.push_back(uint8_t(i % 300 < 150 ? (i / 7) % 5 : random() % 256));
    const QByteArray bytes = gif(spec);

    RasterImage raster;
    ASSERT_TRUE(load(bytes, raster));
    expectPicture(spec, raster);
    // Qt serves as a second decoder, so a mistake shared by gif() and GifReader does not pass
    // unnoticed.
    QImage expected = QImage::fromData(bytes, "gif");
    ASSERT_FALSE(expected.isNull());
    // QImage's comparison also looks at the format, hence the conversion.
    EXPECT_EQ(toQImage(raster), expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(GifReader, TakesTheFirstFrameAtItsOwnSize) {
    GifSpec spec{3, 2, kFour, {}, -1, false, ramp(3, 2, 4)};
    // The frame is smaller than the 40 x 30 screen and set off from its corner; the picture must
    // still be 3 x 2, without the screen around it.
    spec.screenWidth = 40;
    spec.screenHeight = 30;
    spec.left = 11;
    spec.top = 9;
    QByteArray bytes = gif(spec);
    // A second frame after the first is ignored.
    bytes.chop(1);
    GifSpec other{2, 2, kFour, {}, -1, false, {3, 3, 3, 3}};
    const QByteArray second = gif(other);
    // Dropping the second file's header and table leaves its image block and trailer, which follow
    // the first frame because chop(1) took off that file's trailer.
    bytes.append(second.mid(13 + 12));
    RasterImage raster;
    ASSERT_TRUE(load(bytes, raster));
    expectPicture(spec, raster);
}

TEST(GifReader, BlockWalkRules) {
    const GifSpec spec{4, 4, kFour, {}, -1, false, ramp(4, 4, 4)};
    const QByteArray plain = gif(spec);
    const qsizetype afterHeader = 13 + 12;

    QByteArray upper = plain;
    QByteArray lower = plain;
    lower.replace(0, 6, "gif87a");
    QByteArray mixed = plain;
    mixed.replace(0, 6, "GiF89A");
    // The signature is matched without regard to case.
    for (QByteArray* bytes : {&upper, &lower, &mixed}) {
        RasterImage raster;
        EXPECT_TRUE(load(*bytes, raster));
        EXPECT_TRUE(raster.hasImage());
    }

    // Filler bytes and two graphic-control extensions before the image: the second decides.
    QByteArray twoControls = plain;
    // Each control block sets the transparency flag and names an index, 1 and then 3. The length
    // 18 is given because the literal contains zero bytes.
    twoControls.insert(afterHeader, QByteArray("\x00\x00\x21\xF9\x04\x01\x00\x00\x01\x00"
                                               "\x21\xF9\x04\x01\x00\x00\x03\x00",
                                               18));
    RasterImage raster;
    ASSERT_TRUE(load(twoControls, raster));
    EXPECT_TRUE(raster.hasAlpha());
    const QImage image = toQImage(raster);
    EXPECT_EQ(image.pixel(3, 0), 0u);          // index 3 is transparent
    EXPECT_EQ(image.pixel(1, 0), 0xFFFF0000u); // index 1 is not

    struct Refused {
        const char* name;
        QByteArray bytes;
    };
    QByteArray badVersion = plain;
    badVersion.replace(3, 3, "90a");
    QByteArray trailerFirst = plain.left(afterHeader) + char(0x3B);
    QByteArray strayByte = plain;
    strayByte.insert(afterHeader, char(0x42));
    QByteArray noTable = plain;
    // Byte 10 holds the flag for a global table. The table's own bytes stay, so 00 00 00 FF now
    // stands where blocks should begin.
    noTable[10] = 0;
    for (const Refused& r :
         {Refused{"version", badVersion}, Refused{"trailer first", trailerFirst},
          Refused{"stray byte", strayByte}, Refused{"no colour table", noTable}}) {
        RasterImage other;
        EXPECT_FALSE(load(r.bytes, other)) << r.name;
        EXPECT_FALSE(other.hasImage()) << r.name;
    }
}

TEST(GifReader, TruncatedDataEmptiesTheImageButCountsAsGif) {
    const GifSpec spec{20, 20, kFour, {}, 1, true, ramp(20, 20, 4)};
    const QByteArray whole = gif(spec);
    // Starts at 6, the shortest cut that still holds the whole signature.
    for (qsizetype length = 6; length < whole.size(); ++length) {
        RasterImage raster;
        raster.create(2, 2);
        const bool taken = load(whole.left(length), raster);
        if (!taken) continue; // cut inside the header: not yet recognisable blocks
        EXPECT_TRUE(!raster.hasImage() || raster.imageType() == 9) << length;
    }
    // Cut in the middle of the image data: a GIF, but no picture.
    RasterImage raster;
    EXPECT_TRUE(load(whole.left(whole.size() - 10), raster));
    EXPECT_FALSE(raster.hasImage());
}

TEST(GifReader, CorruptCodesStopDecodingWithoutLeavingTheFrame) {
    GifSpec spec{8, 8, kFour, {}, -1, false, ramp(8, 8, 4)};
    QByteArray bytes = gif(spec);
    // Overwrite the compressed data (after the code size and block size bytes) with codes
    // beyond the table; indices outside the table read as black.
    const qsizetype data = 13 + 12 + 10 + 2;
    // With four colours the codes start at 3 bits, so all ones read as 7, while 4 and 5 are clear
    // and end and 6 is the first free code. The last two bytes, block terminator and trailer, are
    // kept.
    for (qsizetype i = data; i < bytes.size() - 2; ++i)
        bytes[i] = char(0xFF);
    RasterImage raster;
    ASSERT_TRUE(load(bytes, raster));
    EXPECT_EQ(raster.width(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(qAlpha(toQImage(raster).pixel(x, y)), 255);
}

TEST(GifReader, IndexBeyondTheTableShowsBlack) {
    // A two-entry table, but codes for four indices.
    GifSpec spec{4, 1, {0xFFFFFF, 0x00FF00}, {}, -1, false, {0, 1, 2, 3}};
    QByteArray bytes = gif(spec);
    RasterImage raster;
    ASSERT_TRUE(load(bytes, raster));
    // Checked by hand: expectPicture would look up indices 2 and 3 in a table of two.
    const QImage image = toQImage(raster);
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(2, 0), 0xFF000000u);
    EXPECT_EQ(image.pixel(3, 0), 0xFF000000u);
}
