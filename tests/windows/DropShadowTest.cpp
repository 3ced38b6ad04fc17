#include "windows/DropShadow.h"

#include "support/MediaFixtures.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/ColourKit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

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

TEST(DropShadowUnderWindowManager, RunsTheWindowManagerCases) {
    if (test::underWindowManager()) GTEST_SKIP() << "already under the window manager";
    test::runUnderWindowManager("DropShadowWithManager.*");
}

// The display's background made white, so that a shadow on the screen cannot hide in the black
// of the empty display.
class DropShadowWithManager : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_connection_t* connection = x11->connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const uint32_t white = screen->white_pixel;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXEL, &white);
        xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
        // A round trip: the server has cleared the display when it answers.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    // Shows the window and waits until the window manager has placed it and the shadow's
    // panes, where it shows them, are on the screen too.
    static void showAndWait(QWidget& window, DropShadow& shadow) {
        window.show();
        ASSERT_TRUE(test::waitManaged(window));
        for (QWidget* pane : {shadow.rightPane(), shadow.bottomPane()}) {
            if (pane->isVisible()) {
                ASSERT_TRUE(test::waitExposed(*pane));
            }
        }
    }
    // What the screen shows in the middle of the band that the right pane would cover.
    static QColor rightOf(const QWidget& window) {
        const QRect outer = window.frameGeometry();
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return shot.pixelColor(outer.right() + 3, outer.center().y());
    }
    // Plays a compositing manager: takes the display's compositing selection for a window.
    static void takeCompositingSelection(const QWidget& owner) {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_connection_t* connection = x11->connection();
        const char name[] = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        ASSERT_NE(atom, nullptr);
        xcb_set_selection_owner(connection, xcb_window_t(owner.winId()), atom->atom,
                                XCB_CURRENT_TIME);
        xcb_flush(connection);
        std::free(atom);
    }
};

// Without a compositing manager the desktop cannot blend the shadow with what lies behind it;
// its panes would stand as solid bars. Then the window has no shadow; once a compositing
// manager runs, the next show brings the shadow.
TEST_F(DropShadowWithManager, NoCompositingManagerNoShadow) {
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(200, 150, 300, 200);
    DropShadow shadow;
    ASSERT_TRUE(shadow.Shadow(&window));
    ASSERT_NO_FATAL_FAILURE(showAndWait(window, shadow));
    EXPECT_FALSE(shadow.blended());
    EXPECT_FALSE(shadow.rightPane()->isVisible());
    EXPECT_FALSE(shadow.bottomPane()->isVisible());
    EXPECT_EQ(rightOf(window), QColor(Qt::white)) << "no bar beside the window";

    takeCompositingSelection(window);
    window.hide();
    ASSERT_TRUE(
        test::waitUntil([&] { return !window.windowHandle()->isExposed(); }, test::kDisplayWaitMs));
    ASSERT_NO_FATAL_FAILURE(showAndWait(window, shadow));
    EXPECT_TRUE(shadow.blended());
    EXPECT_TRUE(shadow.rightPane()->isVisible());
    EXPECT_TRUE(shadow.bottomPane()->isVisible());
    // The display itself blends nothing here (the manager is only played), so the pane stands
    // dark where the first look found white, once it has drawn itself there.
    test::waitUntil([&] { return rightOf(window) != QColor(Qt::white); }, test::kDisplayWaitMs);
    EXPECT_NE(rightOf(window), QColor(Qt::white)) << "the pane is on the screen";
}

} // namespace
} // namespace korvane
