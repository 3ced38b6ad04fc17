#include "windows/TitleBar.h"
#include "windows/TitleBarWindow.h"

#include "support/MediaFixtures.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using namespace korvane::test;

// The drag itself, run by the test below in a second copy of the program on a display with a
// window manager.
TEST(TitleBarDragWithManager, DragMovesTheBarAndTheOwnerFollows) {
    if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(300, 300, 400, 250);
    owner.show();
    TitleBarWindow window(&owner);
    window.placeAboveOwner();
    window.show();
    ASSERT_TRUE(waitManaged(owner)) << "the window manager took the owner";
    ASSERT_TRUE(waitManaged(window)) << "the window manager took the bar";
    // The window manager may have put the windows elsewhere; glue the owner under the bar, and
    // wait until the server has both where they were put, since that is where the press lands.
    window.placeAboveOwner();
    const auto glued = [&] {
        return placedGeometry(window).topLeft() == window.pos() &&
               placedGeometry(owner).topLeft() == owner.pos() &&
               owner.pos() == window.pos() + QPoint(0, window.height());
    };
    ASSERT_TRUE(waitUntil(glued, kDisplayWaitMs)) << "the bar stands above its owner on the screen";
    const QPoint barBefore = window.pos();
    const QPoint grip = window.mapToGlobal(QPoint(40, window.height() / 2));
    // The bar's own pixels on the display: the left end of the style 14 band is not the back
    // colour (RGB(38, 48, 79)).
    const QImage shown = window.bar().grab().toImage();
    EXPECT_NE(shown.pixelColor(2, window.height() / 2), QColor(38, 48, 79));

    // Each step of the hand waits until the program or the window manager has seen the last.
    ASSERT_TRUE(movePointer(grip));
    bool started = false;
    QObject::connect(&window.bar(), &TitleBar::dragStarted, [&] { started = true; });
    ASSERT_TRUE(pressPointerButton(1));
    ASSERT_TRUE(
        waitUntil([] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, kDisplayWaitMs))
        << "the press reached the band";
    ASSERT_TRUE(movePointer(grip + QPoint(40, 20)));
    ASSERT_TRUE(waitUntil([&] { return started; }, kDisplayWaitMs)) << "the drag started";
    // The window manager moves the window once it has taken the drag over; the pointer goes on
    // moving by a pixel until it has.
    const QPoint target = grip + QPoint(120, 70);
    bool followed = false;
    for (int nudge = 0; !followed && nudge < 30; ++nudge) {
        const QPoint to = target + QPoint(nudge % 2, 0);
        ASSERT_TRUE(movePointer(to));
        followed = waitUntil([&] { return placedGeometry(window).topLeft() != barBefore; }, 1000);
    }
    ASSERT_TRUE(releasePointerButton(1));
    ASSERT_TRUE(waitUntil([] { return !(QGuiApplication::mouseButtons() & Qt::LeftButton); },
                          kDisplayWaitMs));
    const auto settled = [&] {
        const QPoint moved = placedGeometry(window).topLeft() - barBefore;
        return moved.x() > 60 && moved.y() > 30 &&
               owner.pos() == window.pos() + QPoint(0, window.height()) &&
               placedGeometry(owner).topLeft() == owner.pos();
    };
    waitUntil(settled, kDisplayWaitMs);
    const QPoint moved = placedGeometry(window).topLeft() - barBefore;
    EXPECT_GT(moved.x(), 60) << "the bar did not follow the drag";
    EXPECT_GT(moved.y(), 30) << "the bar did not follow the drag";
    EXPECT_EQ(owner.pos(), window.pos() + QPoint(0, window.height()));

    // A report of the drag that comes late, after the drag has ended (the window manager tells
    // the window where it put it with a sent ConfigureNotify at each move, and a busy program
    // reads them late): the window stays under the place where the drag left the bar.
    const QRect dropped = placedGeometry(window);
    const QPoint passed = (barBefore + dropped.topLeft()) / 2;
    ASSERT_TRUE(reportPlaceThroughDesktop(window, passed));
    ASSERT_TRUE(waitUntil([&] { return window.pos() == passed; }, kDisplayWaitMs))
        << "the report never reached the program";
    EXPECT_EQ(owner.pos(), dropped.topLeft() + QPoint(0, window.height()))
        << "a late report of the drag pulled the window back";
}

// Starts a virtual display with a window manager and runs the drag above in a second copy of
// the program on it.
TEST(TitleBarDragUnderX, DraggingTheBandMovesTheWindowsOnARealDisplay) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing: run scripts/setup";
    runUnderWindowManager(QStringLiteral("TitleBarDragWithManager.*"));
}

} // namespace
} // namespace korvane
