/*
 * Loads bitmaps through RasterImage::loadFile and straight through BmpReader, then checks the
 * pixels, the image type, the alpha flag and the return value. Suite files from disk are compared
 * with Qt's own decoding or only checked for a consistent result, while small bitmaps built in
 * memory pin down how the alpha byte is judged and which headers are refused. The suite tests skip
 * when their folder is not found; the in-memory ones need no files.
 */
#include "ConformanceSuites.h"
#include "ImageFixtures.h"

#include "graphics/BmpReader.h"
#include "graphics/RasterImage.h"

#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The bitmaps of one part of the suite: g (good), b (bad) or q (questionable).
QStringList suiteFiles(const QString& suite, const char* part) {
    const QDir dir(suite + '/' + QLatin1String(part));
    QStringList files;
    for (const QString& file : dir.entryList({"*.bmp"}, QDir::Files, QDir::Name))
        files << dir.filePath(file);
    return files;
}

// A raster is either wholly empty, with zero sizes and a null buffer, or wholly filled. A failed
// load must not leave a size without pixels behind it.
bool holdsConsistentImage(const RasterImage& raster) {
    if (!raster.hasImage())
        return raster.width() == 0 && raster.height() == 0 && raster.bits() == nullptr;
    return raster.width() > 0 && raster.height() > 0 && raster.bits() != nullptr;
}

} // namespace

TEST(BmpReader, GoodSuiteDecodesLikeQt) {
    const QString suite = conformanceSuite("bmpsuite");
    if (suite.isEmpty()) GTEST_SKIP() << kConformanceSuitesMissing;
    const QStringList files = suiteFiles(suite, "g");
    ASSERT_FALSE(files.isEmpty());
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QImage expected;
        ASSERT_TRUE(QImageReader(path).read(&expected));
        // QImage's equality compares formats as well as pixels, and Qt may read a file as indexed
        // or 16-bit, so its result is converted before the comparison.
        expected.convertTo(QImage::Format_ARGB32_Premultiplied);

        RasterImage raster;
        ASSERT_TRUE(raster.loadFile(path));
        EXPECT_EQ(raster.hasAlpha(), false);
        EXPECT_EQ(raster.imageType(), 1);
        // The engine's bitmaps come out opaque; Qt's reading of these files is opaque too.
        EXPECT_EQ(toQImage(raster), expected);
    }
}

TEST(BmpReader, BadAndQuestionableFilesFailCleanly) {
    const QString suite = conformanceSuite("bmpsuite");
    if (suite.isEmpty()) GTEST_SKIP() << kConformanceSuitesMissing;
    for (const char* part : {"b", "q"}) {
        for (const QString& path : suiteFiles(suite, part)) {
            SCOPED_TRACE(path.toStdString());
            RasterImage raster;
            const bool loaded = raster.loadFile(path);
            // Whether such a file loads is left open. What counts is that the return value agrees
            // with the raster's state, and that a failure leaves type -1.
            EXPECT_EQ(loaded, raster.hasImage());
            EXPECT_TRUE(holdsConsistentImage(raster));
            if (!loaded) EXPECT_EQ(raster.imageType(), -1);
        }
    }
}

TEST(BmpReader, ThirtyTwoBitAlphaIsAnalysed) {
    // Alpha counts as premultiplied only if no colour exceeds it. In 0x80C86432 red 0xC8 is above
    // alpha 0x80, so the pixel is straight and red is stored as 200 * 128 / 255 = 100, or 0x64. In
    // 0x80403020 every colour fits under 0x80 and the value stays.
    const struct {
        const char* name;
        std::vector<uint32_t> argb;
        int32_t type;
        bool alpha;
        std::vector<uint32_t> stored; // premultiplied ARGB, top row first
    } cases[] = {
        {"alpha all zero loads opaque",
         {0x00102030, 0x00405060},
         1,
         false,
         {0xFF102030, 0xFF405060}},
        {"alpha all 255", {0xFF102030, 0xFF405060}, 1, false, {0xFF102030, 0xFF405060}},
        {"straight alpha is premultiplied", {0x80C86432, 0x00FFFFFF}, 6, true, {0x80643219, 0}},
        {"premultiplied alpha is kept", {0x80403020, 0x00000000}, 7, true, {0x80403020, 0}},
    };
    for (const auto& c : cases) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (topDown ? " (top-down)" : ""));
            // One column, two rows: the first value is the top row.
            QByteArray file = bmp32(1, 2, c.argb, topDown);
            RasterImage raster;
            ASSERT_TRUE(BmpReader().load(file, raster, 0, int32_t(file.size())));
            EXPECT_EQ(raster.imageType(), c.type);
            EXPECT_EQ(raster.hasAlpha(), c.alpha);
            const QImage image = toQImage(raster);
            EXPECT_EQ(image.pixel(0, 0), c.stored[0]);
            EXPECT_EQ(image.pixel(0, 1), c.stored[1]);
        }
    }
}

TEST(BmpReader, OtherBitmapsTakeThePlatformPath) {
    const std::vector<uint32_t> pixels = {0x80C86432, 0x00FFFFFF, 0x40102030, 0xFF000000};
    // Bit fields come out opaque.
    QByteArray bitFields = bmp32(2, 2, pixels, false, 3);
    for (QByteArray* file : {&bitFields}) {
        RasterImage raster;
        const bool loaded = BmpReader().load(*file, raster, 0, int32_t(file->size()));
        // Refusing the file is accepted too; if it loads, the alpha bytes 0x80, 0x00 and 0x40
        // above must not show.
        if (loaded) {
            EXPECT_EQ(raster.imageType(), 1);
            EXPECT_FALSE(raster.hasAlpha());
            for (int y = 0; y < raster.height(); ++y)
                for (int x = 0; x < raster.width(); ++x)
                    EXPECT_EQ(qAlpha(toQImage(raster).pixel(x, y)), 255);
        }
    }
}

TEST(BmpReader, RefusesWhatIsNoBitmap) {
    QByteArray file = bmp32(2, 2, {1, 2, 3, 4});
    QByteArray zeroWidth = file;
    // Header numbers are little-endian: width at bytes 18 to 21, height at 22 to 25. Clearing the
    // low byte of a width of 2 gives 0.
    zeroWidth[18] = 0;
    QByteArray zeroHeight = file;
    zeroHeight[22] = 0;
    QByteArray notBm = file;
    notBm[0] = 'X';
    // A pixel offset far beyond the data must not be read, nor allocate.
    QByteArray farOffset = file;
    // The top byte of the pixel offset, which fills bytes 10 to 13.
    farOffset[13] = char(0x7F);
    QByteArray huge = file;
    huge[21] = char(0x7F); // width about 2^31
    huge[25] = char(0x7F);
    for (QByteArray* bytes : {&zeroWidth, &zeroHeight, &notBm, &huge}) {
        RasterImage raster;
        EXPECT_FALSE(BmpReader().load(*bytes, raster, 0, int32_t(bytes->size())));
        EXPECT_FALSE(raster.hasImage());
    }
    // Kept out of the loop because either result is allowed here, as long as the raster is
    // consistent.
    RasterImage raster;
    BmpReader().load(farOffset, raster, 0, int32_t(farOffset.size()));
    EXPECT_TRUE(holdsConsistentImage(raster));
    // A range outside the array is refused.
    EXPECT_FALSE(BmpReader().load(file, raster, 10, int32_t(file.size())));
    EXPECT_FALSE(BmpReader().load(file, raster, -1, 20));
}
