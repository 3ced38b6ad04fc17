#include "toolkit/PlaybackFrame.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// A picture of `layout` whose planes are filled with `values` (one byte value a plane), rows
// `padding` bytes longer than they need to be, as decoders hand them over.
struct Planes {
    std::vector<std::vector<uint8_t>> bytes;
    PlaybackPicture picture;
};

Planes planes(const char* layout, int width, int height, std::vector<int> rowBytes,
              std::vector<int> rows, std::vector<uint8_t> values, int padding = 7) {
    Planes made;
    made.picture.layout = layout;
    made.picture.width = width;
    made.picture.height = height;
    made.picture.planeCount = int(rowBytes.size());
    made.bytes.resize(rowBytes.size());
    for (size_t plane = 0; plane < rowBytes.size(); ++plane) {
        const int stride = rowBytes[plane] + padding;
        made.bytes[plane].assign(size_t(stride) * size_t(rows[plane]), values[plane]);
        made.picture.planes[plane] = made.bytes[plane].data();
        made.picture.strides[plane] = stride;
        made.picture.planeRows[plane] = rows[plane];
    }
    return made;
}

TEST(PlaybackFrame, PlanesOfEveryShapeAreCopiedIntoAFrameOfTheirLayout) {
    const struct {
        const char* layout;
        int width, height;
        std::vector<int> rowBytes, rows;
        QVideoFrameFormat::PixelFormat expected;
        QColor colour;
    } cases[] = {
        // Odd sizes: the colour planes of 4:2:0 layouts have half the rows, rounded up.
        {"I420", 65, 49, {65, 33, 33}, {49, 25, 25}, QVideoFrameFormat::Format_YUV420P, {}},
        {"NV12", 64, 48, {64, 64}, {48, 24}, QVideoFrameFormat::Format_NV12, {}},
        {"BGRx", 33, 17, {33 * 4}, {17}, QVideoFrameFormat::Format_BGRX8888, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        std::vector<uint8_t> values(c.rowBytes.size(), 128);
        values[0] = 200;
        const Planes source = planes(c.layout, c.width, c.height, c.rowBytes, c.rows, values);
        QVideoFrame frame = PlaybackFrame::copy(source.picture);
        ASSERT_TRUE(frame.isValid());
        EXPECT_EQ(frame.pixelFormat(), c.expected);
        EXPECT_EQ(frame.size(), QSize(c.width, c.height));
        ASSERT_TRUE(frame.map(QVideoFrame::ReadOnly));
        for (int plane = 0; plane < frame.planeCount(); ++plane) {
            // The last byte of the last row of every plane came from the picture.
            const int rows = frame.mappedBytes(plane) / frame.bytesPerLine(plane);
            const uchar* last =
                frame.bits(plane) + (rows - 1) * frame.bytesPerLine(plane) + c.rowBytes[plane] - 1;
            EXPECT_EQ(*last, values[plane]) << "plane " << plane;
        }
        frame.unmap();
    }
}

TEST(PlaybackFrame, PicturesItCannotReadGiveNoFrame) {
    // A layout without a frame layout of its own, a picture without size, and a plane with
    // fewer rows than the picture has.
    EXPECT_FALSE(PlaybackFrame::copy(planes("v210", 16, 16, {64}, {16}, {0}).picture).isValid());
    EXPECT_FALSE(
        PlaybackFrame::copy(planes("I420", 0, 16, {0, 0, 0}, {16, 8, 8}, {0, 0, 0}).picture)
            .isValid());
    EXPECT_FALSE(
        PlaybackFrame::copy(planes("I420", 16, 16, {16, 8, 8}, {16, 8, 4}, {0, 0, 0}).picture)
            .isValid());
}

} // namespace
} // namespace korvane
