// The engine's PNG writer: the colour type it picks, the chunks it writes and how it fails.

#include "PixelFixtures.h"

#include "core/ZlibLibrary.h"
#include "graphics/PngRowFilter.h"
#include "graphics/PngWriter.h"
#include "graphics/RasterImage.h"

#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

using namespace korvane;
using namespace korvane::test;

namespace {

// Taking ints and narrowing each to char lets the expected bytes be written as 0x89 or 255, which
// a braced list of char would refuse.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The empty path sends the file into the array. Returning a value rules out ASSERT, so after a
// failed write the caller goes on with whatever the array holds. The writer refuses to work while
// zlib is hidden, so every test that calls this needs a zlib that can be found.
QByteArray writePng(const RasterImage& raster) {
    QByteArray png;
    EXPECT_TRUE(PngWriter().write(raster, QString(), png));
    return png;
}

// IHDR holds four bytes of width, four of height and one of depth, so the colour type is the byte
// at index 9.
int colorTypeOf(const QByteArray& png) {
    return uint8_t(chunkData(writtenChunks(png), "IHDR").at(9));
}

// Hides zlib for one test and brings it back afterwards.
class HiddenZlib {
  public:
    // The switch is static and outlives the test. The destructor puts it back even when a failed
    // ASSERT leaves the scope early; it sets false without looking at the former state, so guards
    // must not be nested.
    HiddenZlib() { ZlibLibrary::setHiddenForTesting(true); }
    ~HiddenZlib() { ZlibLibrary::setHiddenForTesting(false); }
};

// More than 256 distinct opaque colours: red and green count up, blue takes 0..6 only.
std::vector<uint32_t> manyColors(int count) {
    // Red and green together spell out i, so the values stay distinct up to 65536 pixels. For i =
    // 299 they are red 43, green 1, blue 5. The small blue range leaves 7 as the first free blue
    // value, on which the key test relies.
    std::vector<uint32_t> pixels;
    for (int i = 0; i < count; ++i)
        pixels.push_back(0xFF000000u | uint32_t(i & 255) << 16 | uint32_t(i >> 8) << 8 |
                         uint32_t(i % 7));
    return pixels;
}

// One row of pixels and everything the writer must make of it. An empty plte or trns demands that
// the chunk be absent, not merely empty.
struct SmallCase {
    const char* name;
    int width;
    std::vector<uint32_t> pixels; // one row, stored premultiplied 0xAARRGGBB
    bool alpha;
    int colorType;
    QByteArray plte;          // empty: no PLTE chunk
    QByteArray trns;          // empty: no tRNS chunk
    // One sample per pixel for grey levels and palette indices, three for RGB.
    std::vector<uint8_t> row; // the samples of the row as written
};

} // namespace

TEST(PngWriter, ColourTypeOfSmallPictures) {
    // Where a palette has non-opaque entries they come first, so tRNS can stop after the last of
    // them: alphas 128 and 64 serve three entries, the rest counting as opaque. The order of the
    // entries is pinned too: red, green, blue in the row give the palette blue, green, red and the
    // indices 2, 1, 0. Colours are divided back by truncation: 0x40 under alpha 0x80 is 64 * 255 /
    // 128 = 127.5, hence 0x7F. A grey key is one 16-bit sample, so level 2 is written as 0, 2.
    const SmallCase cases[] = {
        {"grey without alpha", 2, {0xFF101010, 0xFF202020}, false, 0, {}, {}, {0x10, 0x20}},
        {"one grey colour with alpha: key level 0",
         1,
         {0xFF808080},
         true,
         0,
         {},
         bytesOf({0, 0}),
         {0x80}},
        {"black only: no free level, no key", 1, {0xFF000000}, true, 0, {}, {}, {0}},
        {"levels 0 and 1 used: key 2",
         3,
         {0xFF000000, 0xFF010101, 0x00000000},
         true,
         0,
         {},
         bytesOf({0, 2}),
         {0, 1, 2}},
        {"level 0 free: key 0", 2, {0xFF050505, 0x00000000}, true, 0, {}, bytesOf({0, 0}), {5, 0}},
        {"grey with a half-transparent grey keeps its alpha in a palette",
         2,
         {0xFF101010, 0x80404040},
         true,
         3,
         bytesOf({0x7F, 0x7F, 0x7F, 0x10, 0x10, 0x10}),
         bytesOf({128}),
         {1, 0}},
        {"colours without alpha",
         3,
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF},
         false,
         3,
         bytesOf({0, 0, 255, 0, 255, 0, 255, 0, 0}),
         {},
         {2, 1, 0}},
        {"colours with one transparent entry first",
         3,
         {0xFFFF0000, 0x00000000, 0xFF0000FF},
         true,
         3,
         bytesOf({0, 0, 0, 255, 0, 0, 0, 0, 255}),
         bytesOf({0}),
         {1, 0, 2}},
        {"half-transparent red divided back",
         2,
         {0x80400000, 0xFF00FF00},
         true,
         3,
         bytesOf({127, 0, 0, 0, 255, 0}),
         bytesOf({128}),
         {0, 1}},
        {"two non-opaque entries lead the palette",
         3,
         {0x40400000, 0x80008000, 0xFF0000FF},
         true,
         3,
         bytesOf({0, 255, 0, 255, 0, 0, 0, 0, 255}),
         bytesOf({128, 64}),
         {1, 0, 2}},
        {"transparent pixels without the alpha flag become white in RGB",
         2,
         {0xFF202020, 0x00000000},
         false,
         2,
         {},
         {},
         {0x20, 0x20, 0x20, 255, 255, 255}},
    };
    for (const SmallCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto raster = imageFromPixels(c.width, 1, c.pixels, c.alpha);
        const QByteArray png = writePng(*raster);
        const auto chunks = writtenChunks(png);
        EXPECT_EQ(colorTypeOf(png), c.colorType);
        EXPECT_EQ(chunkData(chunks, "PLTE"), c.plte);
        // An absent chunk and an empty one both compare equal to empty data; only this check tells
        // them apart.
        EXPECT_EQ(hasChunk(chunks, "PLTE"), !c.plte.isEmpty());
        EXPECT_EQ(chunkData(chunks, "tRNS"), c.trns);
        EXPECT_EQ(hasChunk(chunks, "tRNS"), !c.trns.isEmpty());
        const DecodedRows rows = decodeRows(png);
        // Has to be an ASSERT, since the next line indexes the first row.
        ASSERT_EQ(rows.rows.size(), 1u);
        EXPECT_EQ(rows.rows[0], c.row);
    }
}

TEST(PngWriter, TrueColourDecisions) {
    // Opaque, more than 256 values: RGB without a key.
    {
        // 300 distinct colours are more than a palette can hold, which forces the choice between
        // RGB and RGBA.
        const auto raster = imageFromPixels(300, 1, manyColors(300), false);
        const QByteArray png = writePng(*raster);
        EXPECT_EQ(colorTypeOf(png), 2);
        EXPECT_FALSE(hasChunk(writtenChunks(png), "tRNS"));
    }
    // Opaque and transparent black only: RGB, the key being the smallest unused blue value
    // (7) in all three channels, and the transparent pixel written as the key.
    std::vector<uint32_t> pixels = manyColors(299);
    pixels.push_back(0x00000000);
    {
        const auto raster = imageFromPixels(300, 1, pixels, true);
        const QByteArray png = writePng(*raster);
        EXPECT_EQ(colorTypeOf(png), 2);
        // An RGB key is three 16-bit samples, high byte first, so 7 appears as 0, 7 for each
        // channel.
        EXPECT_EQ(chunkData(writtenChunks(png), "tRNS"), bytesOf({0, 7, 0, 7, 0, 7}));
        const std::vector<uint8_t> row = decodeRows(png).rows.at(0);
        EXPECT_EQ(std::vector<uint8_t>(row.end() - 3, row.end()), (std::vector<uint8_t>{7, 7, 7}));
    }
    // One half-transparent pixel: RGBA, its colour divided back (64 under 128 gives 127).
    pixels[5] = 0x80400000;
    {
        const auto raster = imageFromPixels(300, 1, pixels, true);
        const QByteArray png = writePng(*raster);
        EXPECT_EQ(colorTypeOf(png), 6);
        EXPECT_FALSE(hasChunk(writtenChunks(png), "tRNS"));
        const std::vector<uint8_t> row = decodeRows(png).rows.at(0);
        // Pixel 5 starts at byte 5 * 4 = 20 of an RGBA row.
        EXPECT_EQ(std::vector<uint8_t>(row.begin() + 20, row.begin() + 24),
                  (std::vector<uint8_t>{127, 0, 0, 128}));
    }
    // Every value of every channel in use: no key is possible, so RGBA.
    {
        // The 256 greys use up every level of all three channels. 0xFF010203 adds a colour that is
        // not grey without needing a new level, and transparent black asks for a key. That makes
        // 258 distinct values, too many for a palette as well.
        std::vector<uint32_t> all;
        for (uint32_t v = 0; v < 256; ++v)
            all.push_back(0xFF000000u | v << 16 | v << 8 | v);
        all.push_back(0xFF010203);
        all.push_back(0x00000000);
        const auto raster = imageFromPixels(258, 1, all, true);
        EXPECT_EQ(colorTypeOf(writePng(*raster)), 6);
    }
}

TEST(PngWriter, PaletteLimitIs256Values) {
    // Both sides of the limit: with 8-bit indices, 256 colours still fit and the 257th turns the
    // picture into RGB.
    for (const int count : {256, 257}) {
        SCOPED_TRACE(count);
        const auto raster = imageFromPixels(count, 1, manyColors(count), false);
        EXPECT_EQ(colorTypeOf(writePng(*raster)), count == 256 ? 3 : 2);
    }
}

TEST(PngWriter, FileLayout) {
    // One opaque colour that is not grey, so the writer picks a palette and has no reason for a
    // tRNS chunk.
    const auto raster =
        imageFromPixels(640, 480, std::vector<uint32_t>(640 * 480, 0xFF336699), false);
    const QByteArray png = writePng(*raster);
    EXPECT_TRUE(png.startsWith(bytesOf({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})));
    const auto chunks = writtenChunks(png);
    ASSERT_EQ(chunks.size(), 4u); // IHDR, PLTE, IDAT, IEND: the image data in one chunk
    EXPECT_EQ(chunks[0].type, "IHDR");
    // 640 is 0x0280 and 480 is 0x01E0, high byte first; then depth 8, colour type 3, and zero for
    // compression, filter method and interlace.
    EXPECT_EQ(chunks[0].data, bytesOf({0, 0, 2, 0x80, 0, 0, 1, 0xE0, 8, 3, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "PLTE");
    EXPECT_EQ(chunks[2].type, "IDAT");
    // The bytes end exactly with IEND.
    EXPECT_TRUE(
        png.endsWith(bytesOf({0, 0, 0, 0, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82})));
    // The signature takes 8 bytes, and each chunk adds 12 to its data: length, type and CRC of
    // four bytes each. An equal total means that no stray bytes lie between or after the chunks.
    qsizetype total = 8;
    for (const WrittenChunk& chunk : chunks)
        total += 12 + chunk.data.size();
    EXPECT_EQ(total, png.size());

    // Qt accepts every CRC and reads the same picture.
    const QImage read = QImage::fromData(png, "PNG");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(640, 480));
    // The bottom right pixel comes last in the image data, so it is right only if the data was
    // decoded to its end.
    EXPECT_EQ(read.pixel(639, 479), 0xFF336699u);
}

TEST(PngWriter, RowFiltersPerColourType) {
    // Indices and grey levels go unfiltered; colour rows use Paeth, whose first row equals Sub.
    const auto palette =
        imageFromPixels(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000}, false);
    const DecodedRows indexed = decodeRows(writePng(*palette));
    EXPECT_EQ(indexed.filterTypes, (std::vector<uint8_t>{0, 0}));

    // 300 colours over two rows of 150 keep the picture out of the palette; the second row is the
    // one where Paeth has real bytes above it.
    std::vector<uint32_t> pixels = manyColors(300);
    const auto rgb = imageFromPixels(150, 2, pixels, false);
    const QByteArray png = writePng(*rgb);
    const DecodedRows colour = decodeRows(png);
    EXPECT_EQ(colour.filterTypes, (std::vector<uint8_t>{4, 4}));
    // The decoded rows have their filters undone, so they must equal the plain samples in the
    // order red, green, blue. The pixels are opaque and need no dividing back.
    for (int y = 0; y < 2; ++y) {
        std::vector<uint8_t> expected;
        for (int x = 0; x < 150; ++x) {
            const uint32_t v = pixels[size_t(y * 150 + x)];
            expected.insert(expected.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        }
        EXPECT_EQ(colour.rows[size_t(y)], expected);
    }
}

// Worked through by adding up the filtered bytes: the ramp gives 100 unfiltered and 40 after Sub
// (10, 10, 10, 10). Below an equal row, Up and Paeth both give 0. The flat row below zeros gives
// 20 for None and Up, but 5 for Sub and Paeth. On a tie the later filter type is expected, so a
// change of the comparison from "not greater" to "less" would show here.
TEST(PngWriter, AdaptiveFilterChoice) {
    const std::vector<uint8_t> zeros(4, 0);
    const std::vector<uint8_t> ramp{10, 20, 30, 40};
    const std::vector<uint8_t> flat{5, 5, 5, 5};
    const struct {
        const char* name;
        const std::vector<uint8_t>* row;
        const std::vector<uint8_t>* above; // null: the first row
        uint8_t expected;
    } cases[] = {
        {"first row: Sub beats None, nothing else is tried", &ramp, nullptr, 1},
        {"first row of zeros: None costs 0, Sub ties and wins", &zeros, nullptr, 1},
        {"a row equal to the one above: Paeth ties with Up and wins", &ramp, &ramp, 4},
        {"Sub cheapest, Paeth as cheap: Paeth", &flat, &zeros, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(png::chooseAdaptiveFilter(c.row->data(), c.above ? c.above->data() : nullptr,
                                            c.row->size(), 1),
                  c.expected);
    }
}

TEST(PngWriter, EveryFilterUndoesWithTheReader) {
    std::vector<uint8_t> rows(3 * 24);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = uint8_t(i * 37 + (i / 5) * 11);
    // The loop needs the values of FilterChoice to be consecutive, with None first and Adaptive
    // last; a choice added outside that range would go untested.
    for (int choice = int(png::FilterChoice::None); choice <= int(png::FilterChoice::Adaptive);
         ++choice) {
        SCOPED_TRACE(choice);
        std::vector<uint8_t> filtered =
            png::filterImage(rows.data(), 24, 24, 3, 3, png::FilterChoice(choice), 0);
        // For the first row, the row above counts as all zeros.
        std::vector<uint8_t> prior(24, 0);
        for (size_t y = 0; y < 3; ++y) {
            // Each filtered row is 25 bytes long: the filter type, then 24 samples.
            uint8_t* row = filtered.data() + y * 25;
            // The row is restored in place, which is why the comparison below reads the same
            // memory.
            ASSERT_TRUE(png::unfilterRow(row[0], row + 1, prior.data(), 24, 3));
            EXPECT_TRUE(std::equal(row + 1, row + 25, rows.begin() + ptrdiff_t(y * 24)));
            // Up, Average and Paeth predict from restored bytes, so the next row needs this one
            // after unfiltering, not as it was filtered.
            prior.assign(row + 1, row + 25);
        }
    }
}

TEST(PngWriter, Failures) {
    // Known content in the output shows whether a failed call touched it.
    QByteArray stream("kept");
    RasterImage empty;
    EXPECT_FALSE(PngWriter().write(empty, QString(), stream));
    EXPECT_EQ(stream, "kept");
    EXPECT_FALSE(empty.savePng(stream));
    EXPECT_EQ(stream, "kept");

    const auto raster = imageFromPixels(2, 1, {0xFF102030, 0x80400000}, true);
    TempFolder folder;
    // The writer does not create the missing folder. The check of the stream in the next block
    // covers this call too.
    EXPECT_FALSE(PngWriter().write(*raster, folder.file("missing/out.png"), stream));
    {
        const HiddenZlib hidden;
        EXPECT_FALSE(PngWriter().write(*raster, QString(), stream));
        EXPECT_EQ(stream, "kept");
        // Without zlib the picture is still saved, by the bridge's encoder, and nothing follows
        // the encoded file.
        ASSERT_TRUE(raster->savePng(stream));
        EXPECT_TRUE(stream.endsWith(bytesOf({0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82})));
        // Qt must find the signature at the first byte, so a successful read also proves that the
        // old text was replaced, not appended to.
        const QImage read = QImage::fromData(stream, "PNG").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(read.size(), QSize(2, 1));
        EXPECT_EQ(read.pixel(0, 0), 0xFF102030u);
        // Only the alpha is compared: 64 under 128 divides back to 127.5, and the red depends on
        // how the encoder rounds.
        EXPECT_EQ(qAlpha(read.pixel(1, 0)), 128);
    }
}

TEST(PngWriter, FileAndStreamHoldTheSameBytes) {
    const auto raster =
        imageFromPixels(2, 2, {0xFF102030, 0x80400000, 0x00000000, 0xFFFFFFFF}, true);
    TempFolder folder;
    const QString path = folder.file("out.png");
    QByteArray stream;
    ASSERT_TRUE(PngWriter().write(*raster, path, stream));
    // With a path given, the bytes go to the file alone and the array stays as it was.
    EXPECT_TRUE(stream.isEmpty());
    ASSERT_TRUE(raster->savePng(stream));
    EXPECT_EQ(readFile(path), stream);
}
