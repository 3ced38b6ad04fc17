/*
 * Holds the row converter to two standards: its fast conversion must equal its plain one bit for
 * bit, and known samples must give known colours. The first test feeds random planes to both
 * conversions, row by row, for each combination of path, format, size and chroma layout. The
 * second would catch a mistake shared by both conversions, which the first cannot see. The choice
 * of path is static state, so the first test puts it back when it ends.
 */
#include "controls/media/YuvRowConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace korvane {
namespace {

using Space = QVideoFrameFormat::ColorSpace;
using Range = QVideoFrameFormat::ColorRange;

// Size and pixel format stay the same even for rows of other widths and for interleaved chroma.
// The tests describe the real layout to the converter through the pointers, step and width of each
// call.
QVideoFrameFormat formatOf(Space space, Range range) {
    QVideoFrameFormat format(QSize(16, 16), QVideoFrameFormat::Format_YUV420P);
    format.setColorSpace(space);
    format.setColorRange(range);
    return format;
}

// Planes of random samples with rows `stride` bytes apart, so that a read past a row's end
// shows as a wrong pixel rather than going unnoticed.
struct Planes {
    // The stride is that of the luma plane alone; users work out the chroma stride themselves.
    // With interleaved chroma, chroma1 holds the pairs and chroma2 stays empty.
    int width, height, stride;
    std::vector<uint8_t> luma, chroma1, chroma2;
};

Planes randomPlanes(int width, int height, int padding, bool semiPlanar, uint32_t seed) {
    std::mt19937 random(seed);
    // The full byte range takes in luma below 16 and above 235, so results that need clamping are
    // compared too. The distribution is over int because the standard does not allow it over
    // uint8_t.
    std::uniform_int_distribution<int> byte(0, 255);
    // Rounded up so that an odd last column or row has chroma of its own. A 3x5 picture with
    // padding 7 gets 2 samples a row and 3 rows; interleaved, that is 4 bytes and a stride of 11.
    const int chromaWidth = (width + 1) / 2;
    const int chromaBytes = semiPlanar ? 2 * chromaWidth : chromaWidth;
    Planes p{width, height, width + padding, {}, {}, {}};
    const int chromaStride = chromaBytes + padding;
    const int chromaRows = (height + 1) / 2;
    auto fill = [&](std::vector<uint8_t>& plane, size_t size) {
        plane.resize(size);
        for (uint8_t& sample : plane)
            sample = uint8_t(byte(random));
    };
    fill(p.luma, size_t(p.stride) * size_t(height));
    fill(p.chroma1, size_t(chromaStride) * size_t(chromaRows));
    if (!semiPlanar) fill(p.chroma2, size_t(chromaStride) * size_t(chromaRows));
    return p;
}

TEST(YuvRowConverterTest, FastRowsEqualThePlainConversionForEveryLayoutAndSize) {
    struct Case {
        int width, height, padding;
    };
    // Widths below, at and around the sixteen- and thirty-two-pixel steps, odd heights and
    // widths, padded rows.
    const Case cases[] = {{1, 1, 0},   {3, 5, 7},    {15, 2, 1},   {16, 3, 0},   {17, 7, 5},
                          {31, 3, 2},  {32, 2, 0},   {33, 9, 31},  {48, 3, 1},   {63, 5, 0},
                          {64, 4, 64}, {101, 11, 3}, {1280, 3, 0}, {1279, 5, 33}};
    const QVideoFrameFormat formats[] = {formatOf(Space::ColorSpace_BT601, Range::ColorRange_Video),
                                         formatOf(Space::ColorSpace_BT601, Range::ColorRange_Full),
                                         formatOf(Space::ColorSpace_BT709, Range::ColorRange_Video),
                                         formatOf(Space::ColorSpace_BT709, Range::ColorRange_Full)};
    enum class Layout { Planar, UFirst, VFirst };
    uint32_t seed = 1;
    // Each path the processor offers; a narrower one is asked for by the test, and the widest
    // is given back however the test ends.
    struct WidestPathBack {
        // A failed ASSERT_EQ returns from the test at once, and the destructor still runs then.
        ~WidestPathBack() { YuvRowConverter::setWidestPathForTesting(YuvRowConverter::Path::Avx2); }
    } back;
    for (YuvRowConverter::Path path : {YuvRowConverter::Path::Sse2, YuvRowConverter::Path::Avx2})
        for (const QVideoFrameFormat& format : formats) {
            YuvRowConverter::setWidestPathForTesting(path);
            const YuvRowConverter converter(format);
            for (const Case& c : cases)
                for (Layout layout : {Layout::Planar, Layout::UFirst, Layout::VFirst}) {
                    SCOPED_TRACE(testing::Message()
                                 << c.width << "x" << c.height << " padding " << c.padding
                                 << " layout " << int(layout) << " space " << format.colorSpace()
                                 << " range " << format.colorRange() << " path "
                                 << int(YuvRowConverter::path()));
                    const bool semi = layout != Layout::Planar;
                    const Planes p = randomPlanes(c.width, c.height, c.padding, semi, seed++);
                    // Must match the stride randomPlanes used. For width 17 and padding 5 it is 9
                    // + 5 = 14 for separate planes and 2 * 9 + 5 = 23 for pairs.
                    const int chromaStride = (semi ? 2 : 1) * ((c.width + 1) / 2) + c.padding;
                    std::vector<QRgb> fast(size_t(c.width)), plain(size_t(c.width));
                    for (int y = 0; y < c.height; ++y) {
                        const uint8_t* luma = p.luma.data() + y * p.stride;
                        // Two luma rows share one chroma row: of 7 rows, 0 and 1 read chroma row
                        // 0, and row 6 alone reads row 3.
                        const uint8_t* first = p.chroma1.data() + (y / 2) * chromaStride;
                        const uint8_t* u = first;
                        const uint8_t* v =
                            semi ? first + 1 : p.chroma2.data() + (y / 2) * chromaStride;
                        // Only the pointers change places; the bytes are random, so the same
                        // planes serve either order.
                        if (layout == Layout::VFirst) std::swap(u, v);
                        const int step = semi ? 2 : 1;
                        converter.convert(luma, u, v, step, fast.data(), c.width);
                        converter.convertPlain(luma, u, v, step, plain.data(), c.width);
                        // Compares whole pixels, alpha included, with no tolerance.
                        ASSERT_EQ(fast, plain) << "row " << y;
                    }
                }
        }
}

TEST(YuvRowConverterTest, KnownColoursComeOutRightInEachSpaceAndRange) {
    struct Case {
        Space space;
        Range range;
        uint8_t y, u, v;
        QRgb expected;
    };
    // Red has different samples in each space, so a mixed-up matrix or range shows. For BT.601
    // video range, 81, 90, 240 gives red 1.164 * (81 - 16) + 1.596 * (240 - 128), about 254.4.
    // Samples are whole numbers, so the exact 255 is not always reached and the checks allow a
    // difference of 2.
    const Case cases[] = {
        {Space::ColorSpace_BT601, Range::ColorRange_Video, 16, 128, 128, qRgb(0, 0, 0)},
        {Space::ColorSpace_BT601, Range::ColorRange_Video, 235, 128, 128, qRgb(255, 255, 255)},
        {Space::ColorSpace_BT601, Range::ColorRange_Video, 81, 90, 240, qRgb(255, 0, 0)},
        {Space::ColorSpace_BT601, Range::ColorRange_Video, 41, 240, 110, qRgb(0, 0, 255)},
        {Space::ColorSpace_BT601, Range::ColorRange_Full, 255, 128, 128, qRgb(255, 255, 255)},
        {Space::ColorSpace_BT709, Range::ColorRange_Video, 63, 102, 240, qRgb(255, 0, 0)},
        {Space::ColorSpace_BT709, Range::ColorRange_Video, 173, 42, 26, qRgb(0, 255, 0)},
        {Space::ColorSpace_BT709, Range::ColorRange_Full, 54, 99, 255, qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "space " << c.space << " range " << c.range << " yuv "
                                        << int(c.y) << "," << int(c.u) << "," << int(c.v));
        const YuvRowConverter converter(formatOf(c.space, c.range));
        // A whole sixteen-pixel group and a tail of one, so both paths are looked at.
        std::vector<uint8_t> luma(17, c.y), u(9, c.u), v(9, c.v);
        std::vector<QRgb> out(17);
        converter.convert(luma.data(), u.data(), v.data(), 1, out.data(), 17);
        // The first and last pixels of the group, then the tail. Pixel 16 reads chroma sample 8,
        // the last of the nine.
        for (int x : {0, 15, 16}) {
            EXPECT_NEAR(qRed(out[size_t(x)]), qRed(c.expected), 2) << "pixel " << x;
            EXPECT_NEAR(qGreen(out[size_t(x)]), qGreen(c.expected), 2) << "pixel " << x;
            EXPECT_NEAR(qBlue(out[size_t(x)]), qBlue(c.expected), 2) << "pixel " << x;
            EXPECT_EQ(qAlpha(out[size_t(x)]), 255) << "pixel " << x;
        }
    }
}

} // namespace
} // namespace korvane
