/*
 * Pins down the conversions between twips and pixels, at 15 twips a pixel, and between integer
 * colour values and QColor. A colour value with its high bit set picks a system colour by index
 * instead of giving the colour itself.
 */
#include "toolkit/OleColor.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(Twips, ToPixelsRoundsHalfToEven) {
    struct Case {
        double twips;
        int pixels;
    };
    // Ties go to the even pixel: 22.5 / 15 = 1.5 and 37.5 / 15 = 2.5 both give 2, and 52.5 / 15 =
    // 3.5 gives 4. A huge value is held to 2^30 - 1 instead of overflowing int.
    const Case cases[] = {
        {0, 0},    {15, 1},   {7, 0},      {8, 1},      {22.5, 2},
        {37.5, 2}, {52.5, 4}, {-22.5, -2}, {1500, 100}, {1e300, 1073741823},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Twips::toPixels(c.twips), c.pixels) << c.twips;
    EXPECT_DOUBLE_EQ(Twips::fromPixels(7), 105);
}

TEST(OleColor, PlainColoursAreBlueGreenRed) {
    EXPECT_EQ(OleColor::toQColor(0xFF), QColor(255, 0, 0));
    EXPECT_EQ(OleColor::toQColor(0xFF0000), QColor(0, 0, 255));
    // Red is the low byte: 0x336699 has red 0x99, green 0x66 and blue 0x33.
    EXPECT_EQ(OleColor::toQColor(0x00336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(OleColor::fromQColor(QColor(0x99, 0x66, 0x33)), 0x336699);
    EXPECT_EQ(OleColor::toRgb(0xFF), 0xFF);
}

TEST(OleColor, SystemColoursComeFromOneTableByTheLowByte) {
    const QPalette palette = QApplication::palette();
    const int32_t window = int32_t(0x80000005);
    EXPECT_EQ(OleColor::toQColor(window), palette.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(OleColor::toRgb(int32_t(0x80000105)), OleColor::toRgb(window));
    EXPECT_EQ(OleColor::toQColor(int32_t(0x8000000F)),
              palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(OleColor::toQColor(int32_t(0x80000012)),
              palette.color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(OleColor::systemColor(31), QColor(Qt::black));
    EXPECT_EQ(OleColor::systemColorValue(5), window);
}

} // namespace
} // namespace korvane
