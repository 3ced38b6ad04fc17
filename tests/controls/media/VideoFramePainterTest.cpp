#include "controls/media/VideoFramePainter.h"
#include "controls/media/VideoArea.h"
#include "controls/media/YuvRowConverter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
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
    // How the picture is reached: straight in a plain picture, the same within a clip, and
    // through the kept picture where the painter scales or draws into a 24-bit picture.
    enum class Way { Straight, Clipped, Scaled, Packed };
    // The frame's own size, a little narrower and wider (long runs of neighbouring columns),
    // narrower and shorter, and stretched to repeat rows and columns.
    for (Way way : {Way::Straight, Way::Clipped, Way::Scaled, Way::Packed})
        for (QSize size : {QSize(width, height), QSize(35, 22), QSize(40, 21), QSize(20, 9),
                           QSize(100, 51), QSize(37, 60)}) {
            SCOPED_TRACE(testing::Message()
                         << "way " << int(way) << " size " << size.width() << "x" << size.height());
            const int scale = way == Way::Scaled ? 2 : 1;
            const QRect target(QPoint(3, 2), size);
            const QRect clip = way == Way::Clipped ? QRect(10, 5, 11, 4) : QRect(0, 0, 200, 200);
            QImage canvas(scale * (size + QSize(5, 4)),
                          way == Way::Packed ? QImage::Format_RGB888 : QImage::Format_RGB32);
            canvas.fill(Qt::green);
            VideoFramePainter painter;
            {
                QPainter p(&canvas);
                p.scale(scale, scale);
                if (way == Way::Clipped) p.setClipRect(clip);
                ASSERT_TRUE(painter.paint(p, frame, target));
            }
            EXPECT_EQ(painter.converted().isNull(), way == Way::Straight || way == Way::Clipped);
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x) {
                    const QPoint at = QPoint(x / scale, y / scale) - target.topLeft();
                    QRgb expected = qRgb(0, 255, 0);
                    if (QRect(QPoint(), size).contains(at) &&
                        clip.contains(at + target.topLeft())) {
                        const int column = (2 * at.x() + 1) * width / (2 * size.width());
                        const int row = (2 * at.y() + 1) * height / (2 * size.height());
                        expected = plain[size_t(row * width + column)];
                    }
                    ASSERT_EQ(canvas.pixel(x, y), expected) << "at " << x << "," << y;
                }
        }
}

TEST(VideoFramePainterTest, ConvertsSuccessiveFramesIntoTheSamePicture) {
    VideoFramePainter painter;
    // A 24-bit picture is drawn through the kept picture.
    QImage canvas(16, 8, QImage::Format_RGB888);
    QPainter p(&canvas);
    QVideoFrame first = halvesFrame(Format::Format_YUV420P, 16, 8);
    ASSERT_TRUE(painter.paint(p, first, canvas.rect()));
    const uchar* pixels = painter.converted().constBits();
    ASSERT_NE(pixels, nullptr);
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

TEST(VideoFramePainterTest, AWidgetStackedAboveTheVideoStaysOverEveryFrameOnScreen) {
    QWidget window;
    window.resize(60, 40);
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    auto* area = new VideoArea(&window);
    area->setGeometry(5, 5, 40, 20);
    auto* above = new QWidget(&window);
    QPalette green = above->palette();
    green.setColor(QPalette::Window, Qt::green);
    above->setPalette(green);
    above->setAutoFillBackground(true);
    above->setGeometry(35, 10, 20, 20);
    window.show();
    QCoreApplication::processEvents();
    // Each frame repaints the video alone, as playing does; the screen shows the backing store.
    for (Format format : {Format::Format_YUV420P, Format::Format_NV12}) {
        SCOPED_TRACE(int(format));
        area->videoSink()->setVideoFrame(halvesFrame(format, 8, 4));
        QCoreApplication::processEvents();
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(window.winId(), 0, 0, window.width(), window.height())
                                .toImage();
        // The halves meet at x = 25.
        expectNear(shot.pixel(5, 5), qRgb(255, 0, 0), "left half, top left corner");
        expectNear(shot.pixel(23, 24), qRgb(255, 0, 0), "left half at the bottom");
        expectNear(shot.pixel(27, 15), qRgb(0, 0, 255), "right half");
        expectNear(shot.pixel(40, 15), qRgb(0, 255, 0), "the widget above, over the video");
        expectNear(shot.pixel(50, 28), qRgb(0, 255, 0), "the widget above, beside it");
        expectNear(shot.pixel(20, 30), qRgb(255, 255, 255), "the window below the video");
        expectNear(shot.pixel(2, 15), qRgb(255, 255, 255), "the window left of it");
    }
}

} // namespace
} // namespace korvane
