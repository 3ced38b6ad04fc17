#include "windows/DropShadow.h"

#include "toolkit/ColourKit.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(DropShadowPixels, RightPaneFadesAwayFromTheWindowAndAtItsEnds) {
    const QImage image = DropShadow::rightImage(7, 100, 0);
    // Middle rows: 255 next to the window, (7 - 6) * 255 / 7 = 36 at column 6.
    EXPECT_EQ(qAlpha(image.pixel(0, 50)), 255);
    EXPECT_EQ(qAlpha(image.pixel(6, 50)), 36);
    // The bottom row (row 0 counted from the bottom) and the top row fade out.
    EXPECT_EQ(qAlpha(image.pixel(0, 99)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 1 * 255 / 7);
    EXPECT_EQ(qAlpha(image.pixel(0, 96)), 3 * 255 / 7);
}

TEST(DropShadowPixels, BottomPaneFadesDownwardsAndInFromTheLeft) {
    const QImage image = DropShadow::bottomImage(100, 7, 0x0000FF);
    // The top row is next to the window: strength times 6 / 7 there.
    EXPECT_EQ(qAlpha(image.pixel(50, 0)), 255 * 6 / 7);
    EXPECT_EQ(qAlpha(image.pixel(50, 6)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(3, 0)), (3 * 255 / 7) * 6 / 7);
    // Premultiplied red: the red channel equals alpha for a pure red shadow.
    EXPECT_EQ(qRed(image.pixel(50, 0)), 255 * 6 / 7);
    EXPECT_EQ(qBlue(image.pixel(50, 0)), 0);
}

TEST(DropShadowPixels, DepthZeroHasNoPixels) {
    EXPECT_TRUE(DropShadow::rightImage(0, 100, 0).isNull());
    EXPECT_TRUE(DropShadow::bottomImage(100, 0, 0).isNull());
}

TEST(DropShadow, PanesFollowTheWindowsMovesResizesShowsAndHides) {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 80, 300, 200);
    DropShadow shadow;
    ASSERT_TRUE(shadow.supported());
    EXPECT_TRUE(shadow.Shadow(&window));
    EXPECT_FALSE(shadow.Shadow(&window));
    EXPECT_FALSE(shadow.rightPane()->isVisible());

    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(shadow.rightPane()->isVisible());
    EXPECT_TRUE(shadow.bottomPane()->isVisible());
    const auto expectPlaced = [&] {
        const QRect outer = window.frameGeometry();
        EXPECT_EQ(shadow.rightPane()->geometry(),
                  QRect(outer.right() + 1, outer.top() + 7, 7, outer.height()));
        EXPECT_EQ(shadow.bottomPane()->geometry(),
                  QRect(outer.left() + 7, outer.bottom() + 1, outer.width() - 7, 7));
    };
    expectPlaced();
    window.move(40, 30);
    QApplication::processEvents();
    expectPlaced();
    window.resize(250, 120);
    QApplication::processEvents();
    expectPlaced();

    window.hide();
    QApplication::processEvents();
    EXPECT_FALSE(shadow.rightPane()->isVisible());
    EXPECT_FALSE(shadow.bottomPane()->isVisible());
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(shadow.bottomPane()->isVisible());

    shadow.setDepth(0);
    EXPECT_FALSE(shadow.rightPane()->isVisible());
    EXPECT_FALSE(shadow.bottomPane()->isVisible());
}

TEST(DropShadow, DepthZeroAttachesAndShowsNothing) {
    QWidget window;
    window.setGeometry(100, 80, 300, 200);
    DropShadow shadow;
    shadow.setColor(255);
    shadow.setDepth(0);
    EXPECT_TRUE(shadow.Shadow(&window));
    window.show();
    QApplication::processEvents();
    EXPECT_FALSE(shadow.rightPane()->isVisible());
    EXPECT_FALSE(shadow.bottomPane()->isVisible());
}

TEST(DropShadow, SettingsKeepPlainValues) {
    DropShadow shadow;
    shadow.setColor(ColourKit::kButtonFace);
    EXPECT_EQ(shadow.Color(), ColourKit::translate(ColourKit::kButtonFace));
    EXPECT_GE(shadow.Color(), 0);
    shadow.setTransparency(0x1FF);
    EXPECT_EQ(shadow.Transparency(), 0xFF);
    EXPECT_EQ(shadow.Depth(), 7);
    EXPECT_FALSE(shadow.Shadow(nullptr));
}

} // namespace
} // namespace korvane
