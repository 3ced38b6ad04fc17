#include "toolkit/PlaybackFrame.h"

#include "controls/media/VideoFramePainter.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
        // An odd width: the colour planes of 4:2:0 layouts have half the columns, rounded up
        // (odd heights, which the library's planar 4:2:0 frames cannot hold, are in the case
        // below).
        {"I420", 65, 48, {65, 33, 33}, {48, 24, 24}, QVideoFrameFormat::Format_YUV420P, {}},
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

// How a layout lays a picture out in memory, as the pipeline's decoders hand it over: planes of
// YCbCr (the colour samples of each two columns, and of each two rows where `rowsPerSample` is
// 2), packed YCbCr 4:2:2, 32-bit RGB, or grey.
struct SourceLayout {
    const char* name;
    enum class Kind { Planar, SemiPlanar, Packed, Rgb, Grey } kind;
    int rowsPerSample = 1;
    // Planar: V's plane before U's; semi-planar: V before U in each pair; packed: Y at byte 1
    // of a group (U Y V Y) rather than 0 (Y U Y V).
    bool swapped = false;
    // RGB: byte offsets of red, green and blue, and of alpha or padding.
    int red = 0, green = 0, blue = 0, alpha = 0;
};

using Kind = SourceLayout::Kind;
const SourceLayout kSourceLayouts[] = {{"I420", Kind::Planar, 2},
                                       {"YV12", Kind::Planar, 2, true},
                                       {"Y42B", Kind::Planar, 1},
                                       {"NV12", Kind::SemiPlanar, 2},
                                       {"NV21", Kind::SemiPlanar, 2, true},
                                       {"YUY2", Kind::Packed},
                                       {"UYVY", Kind::Packed, 1, true},
                                       {"BGRx", Kind::Rgb, 1, false, 2, 1, 0, 3},
                                       {"BGRA", Kind::Rgb, 1, false, 2, 1, 0, 3},
                                       {"RGBx", Kind::Rgb, 1, false, 0, 1, 2, 3},
                                       {"RGBA", Kind::Rgb, 1, false, 0, 1, 2, 3},
                                       {"xRGB", Kind::Rgb, 1, false, 1, 2, 3, 0},
                                       {"ARGB", Kind::Rgb, 1, false, 1, 2, 3, 0},
                                       {"xBGR", Kind::Rgb, 1, false, 3, 2, 1, 0},
                                       {"ABGR", Kind::Rgb, 1, false, 3, 2, 1, 0},
                                       {"GRAY8", Kind::Grey}};

const SourceLayout* sourceLayout(const char* name) {
    for (const SourceLayout& layout : kSourceLayouts)
        if (std::strcmp(layout.name, name) == 0) return &layout;
    return nullptr;
}

struct Yuv {
    uint8_t y, u, v;
};

// Studio-range BT.601 samples of an RGB colour.
Yuv yuvOf(QRgb rgb) {
    const double r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
    return {uint8_t(16.5 + (65.481 * r + 128.553 * g + 24.966 * b) / 255),
            uint8_t(128.5 + (-37.797 * r - 74.203 * g + 112 * b) / 255),
            uint8_t(128.5 + (112 * r - 93.786 * g - 18.214 * b) / 255)};
}

// A picture whose last column and last row of colour samples (the last pixel's own where the
// width or height is odd) have colours of their own: the body red, the last columns blue, the
// last rows yellow, the corner white. A layout of grey shows each colour's luma.
QRgb colourAt(QSize size, int x, int y) {
    const bool lastColumn = x / 2 == (size.width() - 1) / 2;
    const bool lastRow = y / 2 == (size.height() - 1) / 2;
    if (lastColumn && lastRow) return qRgb(255, 255, 255);
    if (lastRow) return qRgb(255, 255, 0);
    return lastColumn ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
}

// The picture of `colourAt` in `layout`, rows `padding` bytes longer than they need to be.
Planes colouredPicture(const SourceLayout& layout, QSize size, int padding = 5) {
    const int width = size.width(), height = size.height();
    const int groups = (width + 1) / 2;
    const int sampleRows = (height + layout.rowsPerSample - 1) / layout.rowsPerSample;
    std::vector<int> rowBytes, rows;
    switch (layout.kind) {
    case Kind::Planar:
        rowBytes = {width, groups, groups};
        rows = {height, sampleRows, sampleRows};
        break;
    case Kind::SemiPlanar:
        rowBytes = {width, 2 * groups};
        rows = {height, sampleRows};
        break;
    case Kind::Packed:
        rowBytes = {4 * groups};
        rows = {height};
        break;
    case Kind::Rgb:
        rowBytes = {4 * width};
        rows = {height};
        break;
    case Kind::Grey:
        rowBytes = {width};
        rows = {height};
        break;
    }
    Planes made = planes(layout.name, width, height, rowBytes, rows,
                         std::vector<uint8_t>(rowBytes.size(), 0), padding);
    const auto at = [&](int plane, int row, int byte) -> uint8_t& {
        return made.bytes[size_t(plane)][size_t(row * made.picture.strides[plane] + byte)];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = colourAt(size, x, y);
            const Yuv yuv = yuvOf(rgb);
            switch (layout.kind) {
            case Kind::Rgb:
                at(0, y, 4 * x + layout.red) = uint8_t(qRed(rgb));
                at(0, y, 4 * x + layout.green) = uint8_t(qGreen(rgb));
                at(0, y, 4 * x + layout.blue) = uint8_t(qBlue(rgb));
                at(0, y, 4 * x + layout.alpha) = 255;
                break;
            case Kind::Packed: {
                const int group = 4 * (x / 2);
                at(0, y, group + (layout.swapped ? 1 : 0) + 2 * (x % 2)) = yuv.y;
                at(0, y, group + (layout.swapped ? 0 : 1)) = yuv.u;
                at(0, y, group + (layout.swapped ? 2 : 3)) = yuv.v;
                break;
            }
            default:
                at(0, y, x) = yuv.y;
                break;
            }
            if (y % layout.rowsPerSample != 0 || x % 2 != 0) continue;
            const int row = y / layout.rowsPerSample;
            if (layout.kind == Kind::Planar) {
                at(layout.swapped ? 2 : 1, row, x / 2) = yuv.u;
                at(layout.swapped ? 1 : 2, row, x / 2) = yuv.v;
            } else if (layout.kind == Kind::SemiPlanar) {
                at(1, row, x + (layout.swapped ? 1 : 0)) = yuv.u;
                at(1, row, x + (layout.swapped ? 0 : 1)) = yuv.v;
            }
        }
    return made;
}

// The frame as the video area draws it, at its own size.
QImage shown(QVideoFrame& frame) {
    QImage canvas(frame.size(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    VideoFramePainter painter;
    QPainter p(&canvas);
    if (!painter.paint(p, frame, canvas.rect())) return {};
    return canvas;
}

// Pictures of every layout the pipeline asks its decoders for, at odd and even widths and
// heights, one pixel, and tall and wide thin ones, show whole with their colours: the last
// column and row, which odd sizes give colour samples of their own, included.
TEST(PlaybackFrame, PicturesOfEveryLayoutAndSizeShowWithTheirColours) {
    const QSize sizes[] = {{321, 241}, {320, 241}, {321, 240}, {322, 242}, {1, 1},
                           {3, 3},     {2, 1},     {1, 2},     {5, 401},   {401, 5}};
    for (const char* name : kPictureLayouts) {
        const SourceLayout* layout = sourceLayout(name);
        ASSERT_NE(layout, nullptr) << name << ": the test does not know how it lies in memory";
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << name << " " << size.width() << "x" << size.height());
            const Planes source = colouredPicture(*layout, size);
            QVideoFrame frame = PlaybackFrame::copy(source.picture);
            ASSERT_TRUE(frame.isValid());
            EXPECT_EQ(frame.size(), size);
            const QImage picture = shown(frame);
            ASSERT_FALSE(picture.isNull()) << "the frame is not drawn";
            const int right = size.width() - 1, bottom = size.height() - 1;
            for (const QPoint point : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                                       QPoint(right, bottom), QPoint(right / 2, bottom / 2)}) {
                QRgb expected = colourAt(size, point.x(), point.y());
                if (layout->kind == Kind::Grey) {
                    const int grey = (yuvOf(expected).y - 16) * 255 / 219;
                    expected = qRgb(grey, grey, grey);
                }
                const QRgb actual = picture.pixel(point);
                const auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
                EXPECT_TRUE(near(qRed(actual), qRed(expected)) &&
                            near(qGreen(actual), qGreen(expected)) &&
                            near(qBlue(actual), qBlue(expected)))
                    << "at " << point.x() << "," << point.y() << ": " << std::hex << actual
                    << " instead of " << expected;
            }
        }
    }
}

// However the frame is laid out, a plane shorter than the picture needs, by its rows or by the
// bytes of a row, is never read: the picture gives no frame.
TEST(PlaybackFrame, APlaneShorterThanItsPictureIsNeverRead) {
    const struct {
        const char* layout;
        QSize size;
        int plane;
        bool shortRow;
    } cases[] = {
        // A copy of the planes as they are, and a repacked one.
        {"I420", {64, 48}, 1, false},  {"I420", {321, 241}, 2, false},
        {"I420", {321, 241}, 1, true}, {"Y42B", {320, 240}, 2, false},
        {"Y42B", {321, 241}, 0, true}, {"NV12", {3, 3}, 1, false},
        {"YUY2", {321, 241}, 0, true}, {"BGRx", {1, 1}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " " << c.size.width() << "x"
                                        << c.size.height() << " plane " << c.plane);
        Planes source = colouredPicture(*sourceLayout(c.layout), c.size, 0);
        ASSERT_TRUE(PlaybackFrame::copy(source.picture).isValid());
        if (c.shortRow) {
            // Rows one byte apart fewer than a row holds, each read whole would run on.
            --source.picture.strides[c.plane];
        } else {
            --source.picture.planeRows[c.plane];
        }
        source.bytes[size_t(c.plane)].resize(size_t(source.picture.strides[c.plane]) *
                                             size_t(source.picture.planeRows[c.plane]));
        source.bytes[size_t(c.plane)].shrink_to_fit();
        source.picture.planes[c.plane] = source.bytes[size_t(c.plane)].data();
        EXPECT_FALSE(PlaybackFrame::copy(source.picture).isValid());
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
