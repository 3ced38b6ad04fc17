// Every picture of the PNG conformance suite that the engine reads is written by the engine's
// writer and read back by Qt's reader, which must see the same pixels.
//
// The engine keeps premultiplied pixels; the writer divides them back (truncating) and Qt reads
// the straight samples as written, so the comparison is exact on straight values: equal alpha,
// and for every pixel that is not fully transparent, colours equal to the engine's stored value
// divided back by the same rule.

#include "ConformanceSuites.h"
#include "PngTestBuilder.h"

#include "graphics/PngWriter.h"
#include "graphics/RasterImage.h"
#include "graphics/StraightAlpha.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The differences of one picture, at most a few reported.
int compareWithQt(const RasterImage& raster, const QImage& qt, const QString& name) {
    int mismatches = 0;
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const uint32_t stored = test::pixelAt(raster, x, y);
            const uint8_t a = uint8_t(stored >> 24);
            uint32_t expected = 0;
            if (a != 0) {
                expected = uint32_t(a) << 24;
                for (const int shift : {16, 8, 0}) {
                    const uint8_t c = uint8_t(stored >> shift);
                    expected |= uint32_t(a == 255 ? c : straightColor(c, a)) << shift;
                }
            }
            uint32_t actual = qt.pixel(x, y);
            if (qAlpha(actual) == 0) actual = 0;
            if (actual != expected && ++mismatches <= 3)
                ADD_FAILURE() << name.toStdString() << " (" << x << ", " << y << "): Qt "
                              << std::hex << actual << ", expected " << expected;
        }
    }
    return mismatches;
}

TEST(PngWriterRoundTrip, PngSuiteReadsBackAlike) {
    const QString suiteFolder = test::conformanceSuite("pngsuite");
    if (suiteFolder.isEmpty()) GTEST_SKIP() << test::kConformanceSuitesMissing;
    const QStringList files = QDir(suiteFolder).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 150);
    int written = 0;
    for (const QString& file : files) {
        if (file.startsWith('x')) continue; // the broken files are the readers' business
        SCOPED_TRACE(file.toStdString());
        RasterImage raster;
        ASSERT_TRUE(raster.loadFile(suiteFolder + '/' + file));
        QByteArray png;
        ASSERT_TRUE(PngWriter().write(raster, QString(), png));
        const QImage read = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(read.size(), QSize(raster.width(), raster.height()));
        EXPECT_EQ(compareWithQt(raster, read, file), 0);
        ++written;
    }
    EXPECT_GT(written, 140);
}

} // namespace
} // namespace korvane
