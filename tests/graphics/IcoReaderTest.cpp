/*
 * Checks icon and cursor reading, mostly on files assembled in memory: IconImage values describe
 * the entries, iconFile() joins them into a directory with its images, and IconReader gets the
 * bytes with a wanted size and depth. The reader picks one entry by those wishes and decodes it
 * into the RasterImage, where imageType() shows the kind: 3 or 8 for icon bitmaps, 11 for a PNG
 * entry, 5 or 12 for cursors. A broken directory is refused and leaves the image alone, while a
 * valid one with an unreadable entry is taken but gives no picture. The reader numbers its entries
 * from 1.
 */
#include "ImageFixtures.h"

#include "graphics/IconReader.h"
#include "graphics/Picture.h"
#include "graphics/RasterImage.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The colour is given with straight alpha, while the loaded picture holds it premultiplied. The
// mask stays empty, which counts as no pixel masked out.
IconImage solid32(int size, uint32_t argb) {
    IconImage image;
    image.width = image.height = size;
    image.bitCount = 32;
    image.argbTopDown.assign(size_t(size * size), argb);
    return image;
}

IconImage paletted(int size, int bits, std::vector<bool> mask = {}) {
    IconImage image;
    image.width = image.height = size;
    image.bitCount = bits;
    // The product outgrows 24 bits from entry 16 on, 16 * 0x102030 = 0x1020300, and the mask cuts
    // it to 0x020300.
    for (int i = 0; i < (1 << bits); ++i)
        image.palette.push_back(uint32_t(i * 0x102030) & 0xFFFFFF);
    // The term i / size makes rows differ: at size 16, row 1 starts with 80 + 1 = 81, which is
    // index 1 of two colours where row 0 starts with 0. A picture read upside down would therefore
    // fail.
    for (int i = 0; i < size * size; ++i)
        image.indicesTopDown.push_back(uint8_t((i * 5 + i / size) % (1 << bits)));
    image.maskTopDown = std::move(mask);
    return image;
}

// True marks a transparent pixel, so pixel (0, 0) is transparent and (1, 0) is shown.
std::vector<bool> checkerMask(int size) {
    std::vector<bool> mask;
    for (int i = 0; i < size * size; ++i)
        mask.push_back(((i % size) + (i / size)) % 2 == 0);
    return mask;
}

QByteArray pngBytes(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgba(10, 200, 30, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// Size and depth are wishes for choosing an entry, not the size of the result: a 16 x 16 icon
// loaded with the defaults stays 16 x 16.
bool load(const QByteArray& bytes, RasterImage& raster, int w = 32, int h = 32, int depth = 32) {
    return IconReader().load(bytes, w, h, &raster, 0, 0, depth);
}

} // namespace

TEST(IcoReader, BitmapEntriesOfEveryDepth) {
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        const IconImage icon = paletted(16, bits, checkerMask(16));
        RasterImage raster;
        ASSERT_TRUE(load(iconFile({icon}), raster));
        EXPECT_EQ(raster.imageType(), 3);
        EXPECT_TRUE(raster.hasAlpha());
        const QImage image = toQImage(raster);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const size_t at = size_t(y * 16 + x);
                // A set mask bit wins over the palette colour and gives a wholly zero pixel.
                const uint32_t expected =
                    icon.maskTopDown[at] ? 0u : 0xFF000000u | icon.palette[icon.indicesTopDown[at]];
                ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
            }
    }
    for (int bits : {16, 24}) {
        SCOPED_TRACE(bits);
        // Green 0xF0 tells the two depths apart: in 5 bits it is 30, which widens to 30 * 8 + 30 /
        // 4 = 247, or 0xF7. Red 0x08 and blue 0x10 come back unchanged.
        IconImage icon = solid32(5, 0xFF08F010);
        icon.bitCount = bits;
        RasterImage raster;
        ASSERT_TRUE(load(iconFile({icon}), raster));
        EXPECT_EQ(raster.imageType(), 3);
        EXPECT_FALSE(raster.hasAlpha()) << "no mask bit set";
        // 5-bit channels widen by repeating their top bits.
        EXPECT_EQ(toQImage(raster).pixel(4, 4), bits == 24 ? 0xFF08F010u : 0xFF08F710u);
    }
}

TEST(IcoReader, ThirtyTwoBitAlphaAndTheAllZeroFallback) {
    IconImage icon = solid32(4, 0x80C86432);
    // One pixel with alpha 0 among visible ones must not set off the fallback to the mask; its
    // white premultiplies to 0.
    icon.argbTopDown[0] = 0x00FFFFFF;
    RasterImage raster;
    ASSERT_TRUE(load(iconFile({icon}), raster));
    EXPECT_EQ(raster.imageType(), 8);
    EXPECT_TRUE(raster.hasAlpha());
    EXPECT_EQ(toQImage(raster).pixel(0, 0), 0u);
    // Premultiplied by 128 / 255: 200 gives 100 (0x64), 100 gives 50 (0x32) and 50 gives 25
    // (0x19).
    EXPECT_EQ(toQImage(raster).pixel(1, 0), 0x80643219u);

    // Every alpha byte 0: the AND mask decides instead of leaving the icon invisible.
    IconImage noAlpha = solid32(4, 0x00336699);
    noAlpha.maskTopDown = checkerMask(4);
    ASSERT_TRUE(load(iconFile({noAlpha}), raster));
    EXPECT_EQ(raster.imageType(), 3);
    EXPECT_TRUE(raster.hasAlpha());
    EXPECT_EQ(toQImage(raster).pixel(0, 0), 0u);
    EXPECT_EQ(toQImage(raster).pixel(1, 0), 0xFF336699u);
}

TEST(IcoReader, CursorsKeepTheirHotspots) {
    // The four hotspot numbers all differ, so swapped axes or swapped entries would show.
    IconImage arrow = solid32(8, 0xFF000000);
    arrow.hotspotX = 3;
    arrow.hotspotY = 6;
    IconImage mono = paletted(8, 1);
    mono.hotspotX = 7;
    mono.hotspotY = 1;
    const QByteArray file = iconFile({arrow, mono}, true);
    IconReader reader;
    RasterImage raster;
    ASSERT_TRUE(reader.load(file, 8, 8, &raster, 0, 0, 32));
    EXPECT_EQ(reader.fileType(), 2);
    EXPECT_EQ(reader.hotspotX(1), 3);
    EXPECT_EQ(reader.hotspotY(1), 6);
    EXPECT_EQ(reader.hotspotX(2), 7);
    EXPECT_EQ(reader.hotspotY(2), 1);
    // In a cursor's directory the fields that hold planes and depth for an icon hold the hotspot,
    // so a depth taken from there would read 6 here.
    EXPECT_EQ(reader.bitDepth(1), 32) << "the depth comes from the image header";
    EXPECT_EQ(raster.imageType(), 12);
    // Both entries are 8 x 8, so the depth alone decides; type 5 shows that the 1-bit entry was
    // taken.
    ASSERT_TRUE(reader.load(file, 8, 8, &raster, 0, 0, 1));
    EXPECT_EQ(raster.imageType(), 5);
}

TEST(IcoReader, ChoosesTheBestEntry) {
    const QByteArray sizes =
        iconFile({solid32(16, 0xFF010101), solid32(32, 0xFF020202), solid32(48, 0xFF030303)});
    // A wish of 24 lies 8 away from both 16 and 32 and gets the larger; 64 is beyond all entries
    // and gets the largest, 48; 0 x 0 is served like 32 x 32.
    const struct {
        int w, h, depth, width;
    } cases[] = {
        {32, 32, 32, 32}, {24, 24, 32, 32}, {64, 64, 32, 48},
        {0, 0, 32, 32},   {16, 16, 32, 16}, {-4, 40, 32, 48},
    };
    for (const auto& c : cases) {
        RasterImage raster;
        ASSERT_TRUE(load(sizes, raster, c.w, c.h, c.depth));
        EXPECT_EQ(raster.width(), c.width) << c.w << "x" << c.h;
    }
    // Two 32 x 32 entries of 8 and 32 bits: asked at depth 8 the 8-bit one wins, also second.
    const QByteArray depths = iconFile({solid32(32, 0xFF020202), paletted(32, 8)});
    RasterImage raster;
    // Both entries are 32 wide, so the image type shows which one was chosen: 3 for the paletted
    // entry, 8 for the 32-bit one.
    ASSERT_TRUE(load(depths, raster, 32, 32, 8));
    EXPECT_EQ(raster.imageType(), 3);
    ASSERT_TRUE(load(depths, raster, 32, 32, 32));
    EXPECT_EQ(raster.imageType(), 8);
}

TEST(IcoReader, PngEntries) {
    IconImage big;
    big.width = big.height = 256;
    big.png = pngBytes(256);
    const QByteArray file = iconFile({solid32(16, 0xFF010101), big});
    IconReader reader;
    RasterImage raster;
    ASSERT_TRUE(reader.load(file, 256, 256, &raster, 0, 0, 32));
    // The directory stores each side in one byte, where 0 stands for 256.
    EXPECT_EQ(reader.width(2), 256);
    EXPECT_EQ(reader.height(2), 256);
    EXPECT_TRUE(reader.isPngEntry(2));
    EXPECT_FALSE(reader.isPngEntry(1));
    EXPECT_EQ(reader.bitDepth(2), 32);
    EXPECT_EQ(raster.width(), 256);
    EXPECT_EQ(raster.imageType(), 11);
    EXPECT_EQ(toQImage(raster).pixel(5, 5), qPremultiply(qRgba(10, 200, 30, 128)));
}

TEST(IcoReader, RefusesBrokenDirectories) {
    const QByteArray good = iconFile({solid32(4, 0xFF000000), paletted(4, 4)});
    // Works on a copy, so each case has one fault. The offsets follow the format: a 6-byte header
    // with reserved, type and count, then 16 bytes per entry, with the data size at 8 and the data
    // start at 12.
    auto patched = [&](int at, QByteArray with) {
        QByteArray bytes = good;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    // The numbers are little-endian: 255 entries would need 6 + 255 * 16 = 4086 bytes of
    // directory, the patched size is 65536 and the patched start 0x70000000.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"reserved not 0", patched(0, QByteArray("\x01\x00", 2))},
        {"type 3", patched(2, QByteArray("\x03\x00", 2))},
        {"count 0", patched(4, QByteArray("\x00\x00", 2))},
        {"more entries than bytes", patched(4, QByteArray("\xFF\x00", 2))},
        {"sizes past the end", patched(6 + 8, QByteArray("\x00\x00\x01\x00", 4))},
        {"data start past the end", patched(6 + 12, QByteArray("\x00\x00\x00\x70", 4))},
        {"depth nowhere",
         []() {
             // The depth may come from the directory or from the image header; with both 0 the
             // entry cannot be read.
             IconImage zero = solid32(4, 0xFF000000);
             zero.directoryBitCount = 0;
             zero.headerBitCount = 0;
             return iconFile({zero});
         }()},
        {"cut short", good.left(good.size() - 1)},
    };
    for (const auto& c : cases) {
        RasterImage raster;
        // Gives the image a known size, so that a refused load that touched it would show.
        raster.create(3, 3);
        EXPECT_FALSE(load(c.bytes, raster)) << c.name;
        EXPECT_EQ(raster.width(), 3) << c.name << ": the image is left alone";
    }
}

TEST(IcoReader, UnreadableEntryLeavesAnEmptyImage) {
    // A valid directory whose chosen entry has a compressed header: taken, but no picture.
    QByteArray file = iconFile({paletted(8, 8)});
    // Byte 16 of the bitmap header is the low byte of its compression field, and 1 means
    // run-length coding. iconEntryOffset counts entries from 0, unlike the reader.
    file[int(iconEntryOffset(file, 0)) + 16] = 1;
    RasterImage raster;
    EXPECT_TRUE(load(file, raster));
    EXPECT_FALSE(raster.hasImage());
}

TEST(IcoReader, NeverWritesIntoTheCallersBytes) {
    IconImage icon = paletted(8, 4, checkerMask(8));
    icon.headerBitCount = 0; // the depth comes from the directory
    const QByteArray file = iconFile({icon, solid32(16, 0x80FFFFFF)});
    const QByteArray before = file;
    RasterImage raster;
    // Size 8 picks the entry without a header depth, size 16 the 32-bit one, so both are decoded.
    for (int size : {8, 16}) {
        ASSERT_TRUE(load(file, raster, size, size));
        EXPECT_TRUE(raster.hasImage());
    }
    EXPECT_EQ(file, before);
}

TEST(IcoReader, DirectoryOnlyAndKeptIconSizes) {
    IconImage deep = solid32(48, 0xFF000000);
    IconImage hicolour = solid32(32, 0xFF000000);
    hicolour.bitCount = 16;
    const QByteArray file = iconFile({paletted(16, 4), hicolour, deep});
    IconReader reader;
    // Without an image to fill, the load reads the directory alone, and the entry queries work
    // afterwards.
    ASSERT_TRUE(reader.load(file, 0, 0, nullptr, 0, 0, 32));
    EXPECT_EQ(reader.entryCount(), 3);
    EXPECT_EQ(reader.colourCount(1), 16);

    QByteArray bytes = file;
    RasterImage raster;
    // The true keeps the source bytes, which the reload further down needs.
    ASSERT_TRUE(raster.loadStream(bytes, 16, 16, 0, 0, true, 4));
    EXPECT_EQ(raster.width(), 16);
    std::vector<std::array<int32_t, 4>> sizes;
    ASSERT_EQ(raster.sourceIconSizes(sizes), 3);
    // Each row is width, height, bits and colour count; 4 bits give 16 colours.
    EXPECT_EQ(sizes[0], (std::array<int32_t, 4>{16, 16, 4, 16}));
    EXPECT_EQ(sizes[1], (std::array<int32_t, 4>{32, 32, 16, 16776960}));
    EXPECT_EQ(sizes[2], (std::array<int32_t, 4>{48, 48, 32, -1}));
    // Reloading the kept bytes with another size picks another entry.
    ASSERT_TRUE(raster.reloadOriginalBytes(48, 48, 32));
    EXPECT_EQ(raster.width(), 48);
    EXPECT_EQ(raster.imageType(), 8);
}

TEST(IcoReader, IconPictures) {
    QImage colour(2, 2, QImage::Format_RGB32);
    colour.fill(qRgb(0, 0, 255));
    QImage mask(2, 2, QImage::Format_RGB32);
    mask.fill(Qt::black);
    // White in the mask means transparent and black means shown, so (1, 0) vanishes and (0, 0)
    // keeps its blue.
    mask.setPixel(1, 0, qRgb(255, 255, 255));
    RasterImage raster;
    const Picture masked = Picture::fromIcon(colour, mask, false);
    ASSERT_TRUE(raster.loadPicture(&masked));
    EXPECT_EQ(raster.imageType(), 3);
    EXPECT_TRUE(raster.hasAlpha());
    EXPECT_EQ(toQImage(raster).pixel(1, 0), 0u);
    EXPECT_EQ(toQImage(raster).pixel(0, 0), 0xFF0000FFu);

    QImage withAlpha(2, 2, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(255, 0, 0, 128));
    // No mask is given, so transparency comes from the picture's own alpha; the last argument
    // makes it a cursor, hence type 12.
    const Picture cursor = Picture::fromIcon(withAlpha, QImage(), true);
    ASSERT_TRUE(raster.loadPicture(&cursor));
    EXPECT_EQ(raster.imageType(), 12);
    EXPECT_EQ(toQImage(raster).pixel(0, 0), qPremultiply(qRgba(255, 0, 0, 128)));

    // A monochrome icon: only a mask of twice the height (AND above, picture below).
    QImage mono(1, 2, QImage::Format_RGB32);
    // The upper pixel is the AND half, where black means shown; the lower one is the picture,
    // white. The result is one opaque white pixel of height 1.
    mono.setPixel(0, 0, qRgb(0, 0, 0));
    mono.setPixel(0, 1, qRgb(255, 255, 255));
    const Picture monochrome = Picture::fromIcon(QImage(), mono, false);
    ASSERT_TRUE(raster.loadPicture(&monochrome));
    EXPECT_EQ(raster.height(), 1);
    EXPECT_EQ(toQImage(raster).pixel(0, 0), 0xFFFFFFFFu);
}

TEST(IcoReader, FuzzFindingsLoadOrFailCleanly) {
    // Inputs the fuzzer once crashed on, reduced to the icon bytes.
    for (const char* name : {"ico-png-entry-huge-size.ico"}) {
        SCOPED_TRACE(name);
        // The directory macro must be a string literal, because it is joined to the path at
        // compile time.
        QFile file(QStringLiteral(KORVANE_FIXTURES_DIR "/graphics/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        RasterImage raster;
        const bool taken = load(bytes, raster);
        // The image starts empty, so a refused load must leave it empty; a taken one may give a
        // picture or none.
        EXPECT_TRUE(taken || !raster.hasImage());
        EXPECT_EQ(raster.hasImage(), raster.width() > 0);
    }
}
