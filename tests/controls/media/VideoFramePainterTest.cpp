#include "controls/media/VideoFramePainter.h"
#include "controls/media/VideoArea.h"
#include "controls/media/YuvRowConverter.h"

#include <QPainter>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace korvane {
namespace {

using Format = QVideoFrameFormat::PixelFormat;

// Studio-range BT.601 samples of pure red and pure blue.
struct Yuv {
    uchar y, u, v;
};
constexpr Yuv kRed{81, 90, 240};
constexpr Yuv kBlue{41, 240, 110};

// A frame of `width` x `height` whose left half is red and right half blue.
QVideoFrame halvesFrame(Format format, int width, int height) {
    QVideoFrame frame(QVideoFrameFormat(QSize(width, height), format));
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    auto side = [&](int x) { return x < width / 2 ? kRed : kBlue; };
    if (format == Format::Format_BGRA8888) {
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<quint32*>(frame.bits(0) + y * frame.bytesPerLine(0));
            for (int x = 0; x < width; ++x)
                row[x] = x < width / 2 ? 0xFFFF0000u : 0xFF0000FFu;
        }
    } else {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frame.bits(0)[y * frame.bytesPerLine(0) + x] = side(x).y;
        const bool semi = format == Format::Format_NV12 || format == Format::Format_NV21;
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) {
                const Yuv s = side(2 * x);
                if (semi) {
                    uchar* pair = frame.bits(1) + y * frame.bytesPerLine(1) + 2 * x;
                    pair[0] = format == Format::Format_NV12 ? s.u : s.v;
                    pair[1] = format == Format::Format_NV12 ? s.v : s.u;
                } else {
                    const int uPlane = format == Format::Format_YV12 ? 2 : 1;
                    frame.bits(uPlane)[y * frame.bytesPerLine(uPlane) + x] = s.u;
                    frame.bits(3 - uPlane)[y * frame.bytesPerLine(3 - uPlane) + x] = s.v;
                }
            }
    }
    frame.unmap();
    return frame;
}

void expectNear(QRgb actual, QRgb expected, const char* where) {
    EXPECT_NEAR(qRed(actual), qRed(expected), 3) << where;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 3) << where;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 3) << where;
}

TEST(VideoFramePainterTest, DrawsEachReadFormatScaledOverTheTarget) {
    const Format formats[] = {Format::Format_YUV420P, Format::Format_YV12, Format::Format_NV12,
                              Format::Format_NV21, Format::Format_BGRA8888};
    // Smaller, equal and larger targets than the 8x4 frame, placed off the origin.
    const QSize targets[] = {QSize(4, 2), QSize(8, 4), QSize(20, 10)};
    for (Format format : formats)
        for (QSize size : targets) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << " size " << size.width()
                                            << "x" << size.height());
            QVideoFrame frame = halvesFrame(format, 8, 4);
            QImage canvas(30, 20, QImage::Format_RGB32);
            canvas.fill(Qt::green);
            VideoFramePainter painter;
            {
                QPainter p(&canvas);
                ASSERT_TRUE(painter.paint(p, frame, QRect(QPoint(3, 5), size)));
            }
            const int mid = 5 + size.height() / 2;
            expectNear(canvas.pixel(3, mid), qRgb(255, 0, 0), "left edge");
            expectNear(canvas.pixel(3 + size.width() - 1, mid), qRgb(0, 0, 255), "right edge");
            expectNear(canvas.pixel(2, mid), qRgb(0, 255, 0), "left of the target");
            expectNear(canvas.pixel(3 + size.width(), mid), qRgb(0, 255, 0), "right of it");
            expectNear(canvas.pixel(3, 5 + size.height()), qRgb(0, 255, 0), "below it");
        }
}

TEST(VideoFramePainterTest, EachPicturePixelIsTheNearestFramePixel) {
    // A frame of varied samples, of an odd width and wider than one sixteen-pixel step.
    const int width = 37, height = 22;
    QVideoFrame frame(QVideoFrameFormat(QSize(width, height), Format::Format_YUV420P));
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int plane = 0; plane < 3; ++plane)
        for (int i = 0; i < frame.mappedBytes(plane); ++i)
            frame.bits(plane)[i] = uchar((i * 37 + plane * 101) % 251);
    std::vector<QRgb> plain(size_t(width * height));
    const YuvRowConverter converter(frame.surfaceFormat());
    for (int y = 0; y < height; ++y)
        converter.convertPlain(frame.bits(0) + y * frame.bytesPerLine(0),
                               frame.bits(1) + (y / 2) * frame.bytesPerLine(1),
                               frame.bits(2) + (y / 2) * frame.bytesPerLine(2), 1,
                               plain.data() + y * width, width);
    frame.unmap();
    // The frame's own size, narrower and shorter, and stretched to repeat rows and columns.
    for (QSize size : {QSize(width, height), QSize(20, 9), QSize(100, 51), QSize(37, 60)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        VideoFramePainter painter;
        QImage canvas(size, QImage::Format_RGB32);
        QPainter p(&canvas);
        ASSERT_TRUE(painter.paint(p, frame, canvas.rect()));
        const QImage& picture = painter.converted();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int column = (2 * x + 1) * width / (2 * size.width());
                const int row = (2 * y + 1) * height / (2 * size.height());
                ASSERT_EQ(picture.pixel(x, y), plain[size_t(row * width + column)])
                    << "at " << x << "," << y;
            }
    }
}

TEST(VideoFramePainterTest, ConvertsSuccessiveFramesIntoTheSamePicture) {
    VideoFramePainter painter;
    QImage canvas(16, 8, QImage::Format_RGB32);
    QPainter p(&canvas);
    QVideoFrame first = halvesFrame(Format::Format_YUV420P, 16, 8);
    ASSERT_TRUE(painter.paint(p, first, canvas.rect()));
    const uchar* pixels = painter.converted().constBits();
    QVideoFrame second = halvesFrame(Format::Format_NV12, 16, 8);
    ASSERT_TRUE(painter.paint(p, second, canvas.rect()));
    EXPECT_EQ(painter.converted().constBits(), pixels);
}

TEST(VideoFramePainterTest, LeavesLayoutsItDoesNotReadToTheCaller) {
    VideoFramePainter painter;
    QImage canvas(8, 4, QImage::Format_RGB32);
    QPainter p(&canvas);
    QVideoFrameFormat mirrored(QSize(8, 4), Format::Format_YUV420P);
    mirrored.setMirrored(true);
    QVideoFrame cases[] = {QVideoFrame(), QVideoFrame(mirrored),
                           QVideoFrame(QVideoFrameFormat(QSize(8, 4), Format::Format_YUV422P))};
    for (QVideoFrame& frame : cases)
        EXPECT_FALSE(painter.paint(p, frame, canvas.rect()));
    QVideoFrame frame = halvesFrame(Format::Format_YUV420P, 8, 4);
    EXPECT_FALSE(painter.paint(p, frame, QRect()));
}

TEST(VideoFramePainterTest, VideoAreaKeepingTheShapeShowsBarsAroundTheFrame) {
    VideoArea area;
    area.resize(40, 40);
    area.setAspectRatioMode(Qt::KeepAspectRatio);
    area.videoSink()->setVideoFrame(halvesFrame(Format::Format_YUV420P, 8, 4));
    const QImage shown = area.grab().toImage();
    expectNear(shown.pixel(20, 2), qRgb(0, 0, 0), "bar above");
    expectNear(shown.pixel(20, 37), qRgb(0, 0, 0), "bar below");
    expectNear(shown.pixel(2, 20), qRgb(255, 0, 0), "left half");
    expectNear(shown.pixel(37, 20), qRgb(0, 0, 255), "right half");
}

} // namespace
} // namespace korvane
