#include "controls/media/VideoFramePainter.h"
#include "controls/media/VideoArea.h"
#include "controls/media/YuvRowConverter.h"
#include "support/LoadedLibraries.h"
#include "support/MediaFixtures.h"
#include "support/ui/WindowManagerRun.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVideoFrameFormat>
#include <QWindow>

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

// Writes a 16-bit little-endian sample holding an 8-bit one in its top bits.
void put16(uchar* at, uchar sample) {
    at[0] = 0;
    at[1] = sample;
}

// A frame of `width` x `height` whose left half is red and right half blue, in any layout the
// media pipeline hands over (grey layouts: the halves' luma).
QVideoFrame halvesFrame(Format format, int width, int height) {
    QVideoFrame frame(QVideoFrameFormat(QSize(width, height), format));
    EXPECT_TRUE(frame.map(QVideoFrame::WriteOnly));
    auto side = [&](int x) { return x < width / 2 ? kRed : kBlue; };
    auto rgb = [&](int x) { return x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255); };
    // Byte order of the 32-bit RGB layouts in memory: red, green, blue, alpha or padding.
    const struct {
        Format format;
        int r, g, b, a;
    } orders[] = {{Format::Format_ARGB8888, 1, 2, 3, 0}, {Format::Format_XRGB8888, 1, 2, 3, 0},
                  {Format::Format_BGRA8888, 2, 1, 0, 3}, {Format::Format_BGRX8888, 2, 1, 0, 3},
                  {Format::Format_ABGR8888, 3, 2, 1, 0}, {Format::Format_XBGR8888, 3, 2, 1, 0},
                  {Format::Format_RGBA8888, 0, 1, 2, 3}, {Format::Format_RGBX8888, 0, 1, 2, 3}};
    uchar* const plane0 = frame.bits(0);
    const int stride0 = frame.bytesPerLine(0);
    bool written = false;
    for (const auto& order : orders) {
        if (order.format != format) continue;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uchar* pixel = plane0 + y * stride0 + 4 * x;
                pixel[order.r] = uchar(qRed(rgb(x)));
                pixel[order.g] = uchar(qGreen(rgb(x)));
                pixel[order.b] = uchar(qBlue(rgb(x)));
                pixel[order.a] = 255;
            }
        written = true;
    }
    const bool wide16 = format == Format::Format_P010 || format == Format::Format_Y16;
    const int lumaBytes = wide16 ? 2 : 1;
    if (!written && (format == Format::Format_YUYV || format == Format::Format_UYVY)) {
        const bool yFirst = format == Format::Format_YUYV;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; x += 2) {
                uchar* group = plane0 + y * stride0 + 2 * x;
                const Yuv s = side(x);
                group[yFirst ? 0 : 1] = group[yFirst ? 2 : 3] = s.y;
                group[yFirst ? 1 : 0] = s.u;
                group[yFirst ? 3 : 2] = s.v;
            }
        written = true;
    }
    if (!written && format == Format::Format_AYUV) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uchar* pixel = plane0 + y * stride0 + 4 * x;
                pixel[0] = 255;
                pixel[1] = side(x).y;
                pixel[2] = side(x).u;
                pixel[3] = side(x).v;
            }
        written = true;
    }
    if (!written) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uchar* at = plane0 + y * stride0 + lumaBytes * x;
                if (wide16)
                    put16(at, side(x).y);
                else
                    *at = side(x).y;
            }
        const bool semi = format == Format::Format_NV12 || format == Format::Format_NV21 ||
                          format == Format::Format_P010;
        const int chromaRows = format == Format::Format_YUV422P ? height : height / 2;
        if (format != Format::Format_Y8 && format != Format::Format_Y16)
            for (int y = 0; y < chromaRows; ++y)
                for (int x = 0; x < width / 2; ++x) {
                    const Yuv s = side(2 * x);
                    if (format == Format::Format_P010) {
                        uchar* pair = frame.bits(1) + y * frame.bytesPerLine(1) + 4 * x;
                        put16(pair, s.u);
                        put16(pair + 2, s.v);
                    } else if (semi) {
                        uchar* pair = frame.bits(1) + y * frame.bytesPerLine(1) + 2 * x;
                        pair[0] = format == Format::Format_NV21 ? s.v : s.u;
                        pair[1] = format == Format::Format_NV21 ? s.u : s.v;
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

// Every layout the media pipeline hands over in memory.
constexpr Format kEveryLayout[] = {
    Format::Format_YUV420P,  Format::Format_YV12,     Format::Format_YUV422P,
    Format::Format_NV12,     Format::Format_NV21,     Format::Format_P010,
    Format::Format_YUYV,     Format::Format_UYVY,     Format::Format_AYUV,
    Format::Format_ARGB8888, Format::Format_XRGB8888, Format::Format_BGRA8888,
    Format::Format_BGRX8888, Format::Format_ABGR8888, Format::Format_XBGR8888,
    Format::Format_RGBA8888, Format::Format_RGBX8888};

void expectNear(QRgb actual, QRgb expected, const char* where) {
    EXPECT_NEAR(qRed(actual), qRed(expected), 3) << where;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 3) << where;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 3) << where;
}

TEST(VideoFramePainterTest, DrawsEachReadFormatScaledOverTheTarget) {
    // Smaller, equal and larger targets than the 8x4 frame, placed off the origin.
    const QSize targets[] = {QSize(4, 2), QSize(8, 4), QSize(20, 10)};
    for (Format format : kEveryLayout)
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

// The painter reads each layout as the video library itself does: its own conversion on the
// processor (which this platform without OpenGL uses) gives the same picture.
TEST(VideoFramePainterTest, ReadsEachLayoutAsTheVideoLibraryDoes) {
    for (Format format : kEveryLayout) {
        // The library's own conversion of planar 4:2:2 shows the luma alone (grey halves); the
        // colours of that layout are held by the test above.
        if (format == Format::Format_YUV422P) continue;
        SCOPED_TRACE(testing::Message() << "format " << int(format));
        QVideoFrame frame = halvesFrame(format, 8, 4);
        const QImage theirs = frame.toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(theirs.size(), QSize(8, 4));
        QImage ours(8, 4, QImage::Format_RGB32);
        VideoFramePainter painter;
        {
            QPainter p(&ours);
            ASSERT_TRUE(painter.paint(p, frame, ours.rect()));
        }
        for (int x : {0, 3, 4, 7}) {
            SCOPED_TRACE(x);
            expectNear(ours.pixel(x, 1), theirs.pixel(x, 1), "pixel");
        }
    }
}

// Grey frames show their luma as grey; frames of 16-bit samples use their top eight bits.
TEST(VideoFramePainterTest, GreyLayoutsShowTheirLuma) {
    for (Format format : {Format::Format_Y8, Format::Format_Y16}) {
        SCOPED_TRACE(int(format));
        QVideoFrame frame = halvesFrame(format, 8, 4);
        QImage canvas(8, 4, QImage::Format_RGB32);
        VideoFramePainter painter;
        {
            QPainter p(&canvas);
            ASSERT_TRUE(painter.paint(p, frame, canvas.rect()));
        }
        // Studio-range luma 81 and 41 as full-range grey.
        expectNear(canvas.pixel(1, 1), qRgb(76, 76, 76), "left");
        expectNear(canvas.pixel(6, 1), qRgb(29, 29, 29), "right");
    }
}

// A mirrored or turned frame is drawn mirrored or turned; frames of layouts that live outside
// memory, and empty targets, are left to the caller.
TEST(VideoFramePainterTest, MirroredAndTurnedFramesAndWhatItLeavesToTheCaller) {
    VideoFramePainter painter;
    QImage canvas(8, 4, QImage::Format_RGB32);
    QPainter p(&canvas);
    QVideoFrame mirrored = halvesFrame(Format::Format_YUV420P, 8, 4);
    mirrored.setMirrored(true);
    ASSERT_TRUE(painter.paint(p, mirrored, canvas.rect()));
    expectNear(canvas.pixel(0, 1), qRgb(0, 0, 255), "mirrored: blue on the left");
    expectNear(canvas.pixel(7, 1), qRgb(255, 0, 0), "mirrored: red on the right");
    QVideoFrame turned = halvesFrame(Format::Format_NV12, 4, 8);
    turned.setRotationAngle(QVideoFrame::Rotation90);
    ASSERT_TRUE(painter.paint(p, turned, canvas.rect()));
    // The frame's left half (red) turned a quarter clockwise lies on top.
    expectNear(canvas.pixel(3, 0), qRgb(255, 0, 0), "turned: red on top");
    expectNear(canvas.pixel(3, 3), qRgb(0, 0, 255), "turned: blue below");
    QVideoFrame cases[] = {QVideoFrame(),
                           QVideoFrame(QVideoFrameFormat(QSize(8, 4), Format::Format_Jpeg))};
    for (QVideoFrame& frame : cases)
        EXPECT_FALSE(painter.paint(p, frame, canvas.rect()));
    QVideoFrame frame = halvesFrame(Format::Format_YUV420P, 8, 4);
    EXPECT_FALSE(painter.paint(p, frame, QRect()));
}

TEST(VideoFramePainterTest, VideoAreaKeepingTheShapeShowsBarsAroundTheFrame) {
    VideoArea area;
    area.resize(40, 40);
    area.setAspectRatioMode(Qt::KeepAspectRatio);
    area.showFrame(halvesFrame(Format::Format_YUV420P, 8, 4));
    const QImage shown = area.grab().toImage();
    expectNear(shown.pixel(20, 2), qRgb(0, 0, 0), "bar above");
    expectNear(shown.pixel(20, 37), qRgb(0, 0, 0), "bar below");
    expectNear(shown.pixel(2, 20), qRgb(255, 0, 0), "left half");
    expectNear(shown.pixel(37, 20), qRgb(0, 0, 255), "right half");
}

// A picture whose shape, kept, is less than a pixel wide or high in the area still shows, as a
// line of a pixel through the middle, with bars beside it.
TEST(VideoFramePainterTest, VideoAreaKeepingTheShapeShowsAPictureFarNarrowerThanItsArea) {
    const struct {
        QSize frame;
        QPoint middle, bar;
    } cases[] = {{{2, 401}, {19, 20}, {10, 20}}, {{401, 2}, {20, 19}, {20, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width() << "x" << c.frame.height());
        VideoArea area;
        area.resize(40, 40);
        area.setAspectRatioMode(Qt::KeepAspectRatio);
        area.showFrame(halvesFrame(Format::Format_BGRX8888, c.frame.width(), c.frame.height()));
        const QImage shown = area.grab().toImage();
        const QRgb middle = shown.pixel(c.middle);
        EXPECT_TRUE(qRed(middle) > 200 || qBlue(middle) > 200) << std::hex << middle;
        expectNear(shown.pixel(c.bar), qRgb(0, 0, 0), "bar");
    }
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
        area->showFrame(halvesFrame(format, 8, 4));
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

// On a real display, where OpenGL is offered (and drawn in software where there is no graphics
// processor), every layout is still drawn on the processor: showing frames of each makes the
// program load no OpenGL driver.
TEST(VideoOnDisplayUnderWindowManager, RunsTheDisplayCases) {
    if (test::underWindowManager()) GTEST_SKIP() << "already under the window manager";
    test::runUnderWindowManager("VideoOnDisplay.*");
}

TEST(VideoOnDisplay, EveryLayoutIsDrawnWithoutOpenGL) {
    if (!test::underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    QWidget window;
    window.resize(64, 32);
    auto* area = new VideoArea(&window);
    area->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(test::waitUntil(
        [&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); }));
    ASSERT_FALSE(test::LoadedLibraries::contains("_dri.so")) << "a driver was loaded at start";
    for (Format format : kEveryLayout) {
        SCOPED_TRACE(testing::Message() << "format " << int(format));
        QImage shot;
        const auto shows = [&](bool redOnTheLeft) {
            return test::waitUntil([&] {
                shot = QGuiApplication::primaryScreen()
                           ->grabWindow(window.winId(), 0, 0, window.width(), window.height())
                           .toImage();
                const QRgb left = shot.pixel(4, 16);
                const QRgb right = shot.pixel(60, 16);
                return redOnTheLeft ? qRed(left) > 200 && qBlue(right) > 200
                                    : qBlue(left) > 200 && qRed(right) > 200;
            });
        };
        // The halves the other way round first, so that each layout's own picture is seen.
        QVideoFrame mirrored = halvesFrame(Format::Format_YUV420P, 8, 4);
        mirrored.setMirrored(true);
        area->showFrame(mirrored);
        ASSERT_TRUE(shows(false));
        area->showFrame(halvesFrame(format, 8, 4));
        EXPECT_TRUE(shows(true)) << "left " << std::hex << shot.pixel(4, 16) << " right "
                                 << shot.pixel(60, 16);
    }
    EXPECT_FALSE(test::LoadedLibraries::contains("_dri.so")) << "a frame was drawn through OpenGL";
}

} // namespace
} // namespace korvane
