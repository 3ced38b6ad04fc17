#include "controls/media/RowStretch.h"

#include "PlainStretch.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace korvane {
namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// Channels ramp by 8 a column (a different ramp in every row and channel), so a blend of the wrong
// pair of pixels or a sampling half a pixel off shows as a difference of 4 or more, while the
// painter's own rounding of blend weights (which varies with the processor) stays within 2.
QImage textured(int w, int h) {
    QImage image(w, h, kFormat);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int v = (x * 8 + y * 3) % 256;
            image.setPixelColor(x, y, QColor(v, 255 - v, v / 2 + 64, 255 - y * 20));
        }
    }
    return image;
}

QImage painted(const QImage& background, int x, int cx, const QImage& source, int w) {
    QImage image = background.copy();
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(x, 0, cx, image.height()), source, QRect(0, 0, w, image.height()));
    return image;
}

int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return most;
}

TEST(RowStretchTest, DrawsWhatASmoothedPainterDraws) {
    const QImage source = textured(30, 6);
    const QImage background = textured(30, 6).mirrored(true, false);
    struct Case {
        int x;
        int cx;
    };
    // Shrunk, kept, widened, and strips that reach past either edge of the target.
    const Case cases[] = {{0, 1}, {0, 7}, {0, 13}, {4, 20}, {0, 30}, {3, 77}, {-10, 25}};
    for (const Case& c : cases) {
        QImage target = background.copy();
        ASSERT_TRUE(RowStretch::draw(target, c.x, 0, c.cx, 6, source, 30));
        EXPECT_LE(largestDifference(target, painted(background, c.x, c.cx, source, 30)), 2)
            << "strip at " << c.x << " of width " << c.cx;
    }
}

// Every processor path against the rule written out, byte for byte: strips whose widths leave
// every remainder of a group of eight, shrinking by less than four (whole groups taken from one
// window of the source row, up to its right end) and by more, scales that land exactly on source
// pixels (weights 0 and 256), widening, and strips that reach past either edge of the target.
TEST(RowStretchTest, EveryPathDrawsExactlyThePlainBlend) {
    struct Case {
        int sourceWidth, w, x, cx;
    };
    const Case cases[] = {{37, 37, 0, 1},  {37, 37, 0, 7},     {37, 37, 0, 8},    {37, 37, 0, 9},
                          {37, 37, 0, 15}, {37, 37, 0, 21},    {37, 37, 0, 36},   {37, 37, 0, 37},
                          {64, 37, 2, 43}, {60, 60, 0, 20},    {60, 60, 0, 12},   {64, 60, 0, 59},
                          {60, 60, 3, 45}, {200, 200, 0, 150}, {200, 200, 0, 51}, {200, 200, 0, 40},
                          {2, 2, 0, 50},   {1, 1, 0, 9},       {37, 37, -9, 40},  {37, 37, 30, 40}};
    const QImage wide = test::randomPremultiplied(200, 3, 7);
    const QImage background = test::randomPremultiplied(160, 3, 8);
    test::onEveryStretchPath([&] {
        for (const Case& c : cases) {
            const QImage source = wide.copy(0, 0, c.sourceWidth, 3);
            QImage drawn = background.copy();
            ASSERT_TRUE(RowStretch::draw(drawn, c.x, 0, c.cx, 3, source, c.w));
            QImage expected = background.copy();
            test::plainStretch(expected, c.x, c.cx, source, c.w);
            EXPECT_EQ(drawn, expected) << "width " << c.w << ", strip at " << c.x << " of width "
                                       << c.cx << ", path " << int(RowStretch::path());
        }
    });
}

TEST(RowStretchTest, LeavesCasesItDoesNotServeToThePainter) {
    QImage target = textured(20, 4);
    const QImage before = target.copy();
    EXPECT_FALSE(RowStretch::draw(target, 0, 0, 10, 4, textured(10, 4), 20)); // source too narrow
    EXPECT_FALSE(RowStretch::draw(target, 0, 0, 10, 4, textured(20, 3), 20)); // too short
    EXPECT_FALSE(RowStretch::draw(target, 0, 0, 10, 4,
                                  textured(20, 4).convertToFormat(QImage::Format_RGB888), 20));
    EXPECT_FALSE(RowStretch::draw(target, 0, 0, (1 << 20) + 1, 4, textured(20, 4), 20));
    EXPECT_EQ(target, before);
}

} // namespace
} // namespace korvane
