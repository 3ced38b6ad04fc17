/*
 * Checks the helpers for byte order, row sizes, grey weights, alpha analysis and library probing,
 * largely through tables of inputs and expected results. The alpha tests run analyzeAlpha on a
 * buffer of pixels and compare the returned type, the flag and the bytes. The zlib test hides the
 * library through a test hook and has to show it again before the second half.
 */
#include "graphics/ImageReaderSupport.h"

#include "core/ZlibLibrary.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;

namespace {

// The member order is the byte order in memory, so the braces in the cases read blue, green, red,
// alpha.
struct Px {
    uint8_t b, g, r, a;
};

std::vector<uint8_t> pixelsOf(std::initializer_list<Px> pixels) {
    std::vector<uint8_t> bytes;
    for (const Px& p : pixels)
        bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
    return bytes;
}

} // namespace

TEST(ImageReaderSupport, ByteSwapped) {
    EXPECT_EQ(ImageReaderSupport::byteSwapped(0x78563412), 0x12345678);
    // 0x80000001 is negative as a signed value and must survive the swap in both directions.
    EXPECT_EQ(ImageReaderSupport::byteSwapped(int32_t(0x80000001u)), 0x01000080);
    EXPECT_EQ(ImageReaderSupport::byteSwapped(0x01000080), int32_t(0x80000001u));
    EXPECT_EQ(ImageReaderSupport::byteSwapped(-1), -1);
}

TEST(ImageReaderSupport, BitmapRowBytes) {
    // Rows round up to 4 bytes: 33 pixels of 1 bit need 5 bytes and take 8. The INT32_MAX row
    // needs a 64-bit result, and zero or negative input gives 0.
    const struct {
        int64_t bits, width, bytes;
    } cases[] = {
        {24, 1, 4},          {1, 33, 8},
        {32, 5, 20},         {1, 1, 4},
        {4, 9, 8},           {8, 3, 4},
        {24, 3, 12},         {16, 3, 8},
        {32, 32767, 131068}, {32, INT32_MAX, int64_t(INT32_MAX) * 4},
        {0, 5, 0},           {8, 0, 0},
        {8, -4, 0},          {-1, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageReaderSupport::bitmapRowBytes(c.bits, c.width), c.bytes)
            << c.bits << " x " << c.width;
}

TEST(ImageReaderSupport, GreyWeights) {
    // Codes outside -1 to 7 fall back to the weights of code 0.
    const struct {
        int32_t code;
        float r, g, b;
    } cases[] = {
        {-1, 1.0f, 1.0f, 1.0f},      {0, 0.299f, 0.587f, 0.114f}, {1, 0.213f, 0.715f, 0.072f},
        {2, 0.333f, 0.334f, 0.333f}, {3, 0.8f, 0.1f, 0.1f},       {4, 0.1f, 0.8f, 0.1f},
        {5, 0.1f, 0.1f, 0.8f},       {6, 0.45f, 0.45f, 0.1f},     {7, 0.1f, 0.45f, 0.45f},
        {8, 0.299f, 0.587f, 0.114f}, {9, 0.299f, 0.587f, 0.114f}, {-2, 0.299f, 0.587f, 0.114f},
    };
    for (const auto& c : cases) {
        float r = 0, g = 0, b = 0;
        ImageReaderSupport::greyWeights(c.code, r, g, b);
        EXPECT_EQ(r, c.r) << c.code;
        EXPECT_EQ(g, c.g) << c.code;
        EXPECT_EQ(b, c.b) << c.code;
    }
}

TEST(ImageReaderSupport, ValidateAlphaChannelDecisions) {
    // Type 1 is expected for opaque, 6 for straight and 7 for premultiplied alpha; a colour value
    // above its alpha means straight. Modify multiplies straight pixels by alpha and rounds down:
    // 200 * 128 / 255 gives 100, and 9 * 20 / 255 gives 0.
    const struct {
        const char* name;
        std::vector<uint8_t> in;
        int32_t typeIn;
        int32_t type;
        bool hasAlpha;
        std::vector<uint8_t> out; // after Modify
    } cases[] = {
        {"all transparent keeps colour, becomes opaque", pixelsOf({{1, 2, 3, 0}, {0, 0, 0, 0}}), 0,
         1, false, pixelsOf({{1, 2, 3, 255}, {0, 0, 0, 255}})},
        {"all opaque", pixelsOf({{9, 8, 7, 255}, {1, 1, 1, 255}}), 0, 1, false,
         pixelsOf({{9, 8, 7, 255}, {1, 1, 1, 255}})},
        {"straight alpha in the first pixel", pixelsOf({{0, 0, 200, 128}, {5, 5, 5, 0}}), 0, 6,
         true, pixelsOf({{0, 0, 100, 128}, {0, 0, 0, 0}})},
        {"straight alpha later on", pixelsOf({{1, 1, 1, 255}, {50, 60, 200, 128}}), 0, 6, true,
         pixelsOf({{1, 1, 1, 255}, {25, 30, 100, 128}})},
        {"premultiplied", pixelsOf({{128, 100, 1, 128}, {0, 0, 0, 0}, {3, 3, 3, 255}}), 0, 7, true,
         pixelsOf({{128, 100, 1, 128}, {0, 0, 0, 0}, {3, 3, 3, 255}})},
        {"colour under transparency, then opaque", pixelsOf({{0, 0, 1, 0}, {9, 9, 9, 255}}), 0, 6,
         true, pixelsOf({{0, 0, 0, 0}, {9, 9, 9, 255}})},
        {"colour under transparency, then partial", pixelsOf({{0, 0, 1, 0}, {9, 9, 9, 20}}), 0, 6,
         true, pixelsOf({{0, 0, 0, 0}, {0, 0, 0, 20}})},
        {"type -1 looks at nothing", pixelsOf({{0, 0, 200, 128}}), -1, 1, false,
         pixelsOf({{0, 0, 200, 255}})},
    };
    for (const auto& c : cases) {
        for (bool modify : {false, true}) {
            std::vector<uint8_t> pixels = c.in;
            // Starting from the opposite value shows that the call really sets the flag.
            bool hasAlpha = !c.hasAlpha;
            int32_t type = c.typeIn;
            ImageReaderSupport::analyzeAlpha(pixels.data(), int64_t(pixels.size()), 1, modify,
                                             hasAlpha, type);
            EXPECT_EQ(type, c.type) << c.name;
            EXPECT_EQ(hasAlpha, c.hasAlpha) << c.name;
            EXPECT_EQ(pixels, modify ? c.out : c.in) << c.name << (modify ? " (modify)" : "");
        }
    }
}

TEST(ImageReaderSupport, ValidateAlphaChannelLeavesRowPaddingAlone) {
    // Two rows of one pixel and two padding bytes each.
    std::vector<uint8_t> pixels = {0, 0, 0, 0, 7, 7, 0, 0, 0, 0, 7, 7};
    bool hasAlpha = true;
    int32_t type = 0;
    // With rows of 6 bytes, one pixel takes 4 and the two 7s must survive while the alpha bytes
    // become 255.
    ImageReaderSupport::analyzeAlpha(pixels.data(), 6, 2, true, hasAlpha, type);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 0, 0, 255, 7, 7, 0, 0, 0, 255, 7, 7}));
}

TEST(ImageReaderSupport, ProbeZlibFollowsTheLibrary) {
    QString name;
    // code and compress2 start with values other than those expected from the hidden library, so a
    // probe that leaves them untouched is noticed.
    int32_t code = -5;
    bool cdecl = true;
    bool compress2 = true;
    ZlibLibrary::setHiddenForTesting(true);
    EXPECT_FALSE(ImageReaderSupport::probeZlib(name, code, cdecl, compress2, false));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(name, "libz.so");
    EXPECT_FALSE(compress2);
    // This comes before the skip below, which would otherwise leave the library hidden for later
    // tests.
    ZlibLibrary::setHiddenForTesting(false);
    if (!ZlibLibrary::instance().available()) GTEST_SKIP() << "no zlib on this machine";
    cdecl = true;
    EXPECT_TRUE(ImageReaderSupport::probeZlib(name, code, cdecl, compress2, true));
    EXPECT_TRUE(cdecl) << "the quick probe leaves the convention alone";
    EXPECT_GE(code, 1);
    EXPECT_EQ(compress2, ZlibLibrary::instance().hasCompress2());
    EXPECT_TRUE(ImageReaderSupport::probeZlib(name, code, cdecl, compress2, false));
    EXPECT_FALSE(cdecl);
    EXPECT_EQ(name, code == 2 ? "libz.so.1" : "libz.so");
}

TEST(ImageReaderSupport, LibraryExports) {
    // A missing function and a library that cannot be loaded both give false; the first check
    // needs libz.so.1 on the machine.
    EXPECT_TRUE(ImageReaderSupport::libraryExports("libz.so.1", "crc32"));
    EXPECT_FALSE(ImageReaderSupport::libraryExports("libz.so.1", "no_such_function"));
    EXPECT_FALSE(ImageReaderSupport::libraryExports("libnot-a-library.so", "crc32"));
}
