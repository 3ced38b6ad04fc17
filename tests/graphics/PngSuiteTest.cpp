// The PNG conformance suite, decoded by the engine and compared with Qt's own PNG reader, both
// with the system's zlib and with the engine's own inflate.
//
// How the comparison is made:
// - Qt's picture is taken as straight (not premultiplied) 16-bit RGBA, which holds every file's
//   samples exactly (8-bit samples v as v * 257). The engine keeps the high byte of each 16-bit
//   sample and premultiplies by truncating (colour * alpha / 255); the expected pixel is made from
//   Qt's samples by that same rule, so the comparison is exact for every bit depth.
// - Qt's own premultiplied conversion rounds instead of truncating and rounds 16-bit samples to
//   8 bits instead of taking the high byte; against it the engine is within 1 per channel.
// - Gamma: Qt reads without gamma correction (it records the file's gamma as the picture's
//   colour space but leaves the samples alone), and so does the engine, so the gamma files
//   (g03..g25) compare like all others.
// - Qt leaves the colour key (tRNS) of 16-bit RGB files opaque (tbbn2c16, tbgn2c16), while the
//   format makes the key's pixels transparent. For those files the key is
//   applied to Qt's samples before comparing.
// - Files whose only fault is a CRC are decoded by the engine when no zlib is there to check
//   CRCs; Qt refuses them, so its reference is taken from a copy with the CRCs put right.

#include "ConformanceSuites.h"
#include "PngTestBuilder.h"

#include "core/ZlibLibrary.h"
#include "graphics/PngReader.h"
#include "graphics/RasterImage.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace korvane {
namespace {

// The suite's file names without ".png"; none when the suite is missing.
std::vector<std::string> suiteFiles() {
    std::vector<std::string> names;
    const QString suite = test::conformanceSuite("pngsuite");
    if (suite.isEmpty()) return names;
    for (const QString& name : QDir(suite).entryList({"*.png"}, QDir::Files, QDir::Name))
        names.push_back(name.chopped(4).toStdString());
    return names;
}

struct ChunkInfo {
    QByteArray type;
    QByteArray data;
};

// The chunks of a file, in order, read without any checks beyond staying in the data.
std::vector<ChunkInfo> chunks(const QByteArray& file) {
    std::vector<ChunkInfo> found;
    for (qsizetype pos = 8; pos + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(file.constData() + pos);
        const uint32_t length = uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        found.push_back({file.mid(pos + 4, 4), file.mid(pos + 8, length)});
        pos += qsizetype(length) + 12;
    }
    return found;
}

const ChunkInfo* findChunk(const std::vector<ChunkInfo>& all, const char* type) {
    for (const ChunkInfo& chunk : all)
        if (chunk.type == type) return &chunk;
    return nullptr;
}

// The file with every CRC put right, less the chunks of the type given.
QByteArray withCorrectCrcs(const QByteArray& file, const char* leaveOut) {
    QByteArray out = file.left(8);
    for (const ChunkInfo& chunk : chunks(file))
        if (chunk.type != leaveOut) out += test::pngChunk(chunk.type.constData(), chunk.data);
    return out;
}

uint32_t truncatedPremultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return 0;
    return a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
}

struct Decoded {
    RasterImage raster;
    bool taken = false;
};

void decodeStream(const QByteArray& bytes, Decoded& out) {
    PngReader parser;
    out.taken = parser.load(bytes, out.raster, 0, int32_t(bytes.size()));
}

void decodeFile(const QString& path, Decoded& out) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PngReader parser;
    out.taken = parser.loadFile(file, out.raster);
}

// Compares every pixel with Qt's decoding of the same bytes.
void expectSameAsQt(const QByteArray& bytes, const RasterImage& raster) {
    const std::vector<ChunkInfo> all = chunks(bytes);
    const ChunkInfo* key = findChunk(all, "tRNS");
    const bool keyedRgb16 = bytes[24] == 16 && bytes[25] == 2 && key != nullptr;
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(withCorrectCrcs(bytes, keyedRgb16 ? "tRNS" : ""), "PNG"));
    ASSERT_EQ(raster.width(), qt.width());
    ASSERT_EQ(raster.height(), qt.height());
    QImage straight = qt.convertToFormat(QImage::Format_RGBA64);
    if (keyedRgb16 && key->data.size() >= 6) {
        const auto* k = reinterpret_cast<const uint8_t*>(key->data.constData());
        const uint16_t red = k[0] << 8 | k[1], green = k[2] << 8 | k[3], blue = k[4] << 8 | k[5];
        for (int y = 0; y < straight.height(); ++y) {
            auto* s = reinterpret_cast<uint16_t*>(straight.scanLine(y));
            for (int x = 0; x < straight.width(); ++x, s += 4)
                if (s[0] == red && s[1] == green && s[2] == blue) s[3] = 0;
        }
    }
    const QImage rounded = straight.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int mismatches = 0;
    for (int y = 0; y < qt.height() && mismatches < 5; ++y) {
        const auto* samples = reinterpret_cast<const uint16_t*>(straight.constScanLine(y));
        const auto* qtPremultiplied = reinterpret_cast<const uint32_t*>(rounded.constScanLine(y));
        for (int x = 0; x < qt.width() && mismatches < 5; ++x) {
            const uint16_t* s = samples + x * 4;
            const uint32_t expected =
                truncatedPremultiply(s[0] >> 8, s[1] >> 8, s[2] >> 8, s[3] >> 8);
            const uint32_t actual = test::pixelAt(raster, x, y);
            if (actual != expected) {
                ++mismatches;
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): engine " << std::hex << actual
                              << ", expected " << expected;
            }
            for (int shift = 0; shift < 32; shift += 8) {
                const int difference =
                    int((actual >> shift) & 0xFF) - int((qtPremultiplied[x] >> shift) & 0xFF);
                if (std::abs(difference) > 1 && mismatches < 5) {
                    ++mismatches;
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from Qt's "
                                  << "premultiplied conversion by " << difference;
                }
            }
        }
    }
}

class PngSuiteTest : public testing::TestWithParam<std::tuple<std::string, bool>> {
  protected:
    void SetUp() override { ZlibLibrary::setHiddenForTesting(!std::get<1>(GetParam())); }
    void TearDown() override { ZlibLibrary::setHiddenForTesting(false); }
    QString path() const {
        return test::conformanceSuite("pngsuite") + "/" +
               QString::fromStdString(std::get<0>(GetParam())) + ".png";
    }
    bool broken() const { return std::get<0>(GetParam())[0] == 'x'; }
};

TEST_P(PngSuiteTest, DecodesLikeQtOrFailsCleanly) {
    const QByteArray bytes = test::readFile(path());
    ASSERT_FALSE(bytes.isEmpty());
    Decoded fromStream, fromFile;
    decodeStream(bytes, fromStream);
    decodeFile(path(), fromFile);
    EXPECT_EQ(fromStream.taken, fromFile.taken);
    EXPECT_EQ(fromStream.raster.hasImage(), fromFile.raster.hasImage());

    const std::string name = std::get<0>(GetParam());
    const bool withZlib = std::get<1>(GetParam());
    // Only a CRC tells these two from sound files, and CRCs are checked with zlib's crc32 alone.
    const bool crcFaultOnly = name == "xcsn0g01" || name == "xhdn0g08";
    if (broken() && (withZlib || !crcFaultOnly)) {
        EXPECT_FALSE(fromStream.raster.hasImage());
        EXPECT_FALSE(fromFile.raster.hasImage());
        // A wrong signature is not PNG; anything else that starts as PNG is taken as PNG.
        EXPECT_EQ(fromStream.taken, bytes.startsWith(test::pngSignature()));
        return;
    }

    ASSERT_TRUE(fromStream.taken);
    ASSERT_TRUE(fromStream.raster.hasImage());
    EXPECT_EQ(fromStream.raster.imageType(), 10);
    const int colourType = uint8_t(bytes[25]);
    const bool hasTransparency = findChunk(chunks(bytes), "tRNS") != nullptr;
    EXPECT_EQ(fromStream.raster.hasAlpha(), colourType == 4 || colourType == 6 || hasTransparency);
    expectSameAsQt(bytes, fromStream.raster);

    ASSERT_TRUE(fromFile.raster.hasImage());
    EXPECT_EQ(std::memcmp(fromFile.raster.bits(), fromStream.raster.bits(),
                          size_t(fromStream.raster.rowBytes()) * fromStream.raster.height()),
              0);
}

INSTANTIATE_TEST_SUITE_P(Suite, PngSuiteTest,
                         testing::Combine(testing::ValuesIn(suiteFiles()), testing::Bool()),
                         [](const testing::TestParamInfo<PngSuiteTest::ParamType>& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) ? "_zlib" : "_ownInflate");
                         });

// Without the suite there are no cases above; this test then reports the skip.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PngSuiteTest);

TEST(PngSuiteFolder, HoldsTheSuite) {
    if (test::conformanceSuite("pngsuite").isEmpty())
        GTEST_SKIP() << test::kConformanceSuitesMissing;
    // A folder the suite does not fill would otherwise pass as a suite of a few files.
    EXPECT_GT(suiteFiles().size(), 150u);
}

} // namespace
} // namespace korvane
