// A window that grows while the old page covers it (a page passed over of another size, in a
// chain of page-open jumps) shows the cover's edge in the part it grew by from the moment the
// window system grows it, before the window has drawn there: never what lay under the window
// (the window manager's frame, the desktop), which showed for a frame or two. The screen is read
// right after the window system has grown the window, while the program has not run its event
// loop, so it has drawn nothing since.

#include "windows/PageTransitionCanvas.h"

#include "support/MediaFixtures.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/ScreenReader.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/X11Display.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::WindowManager;

class PageCoverGrowthUnderWindowManager : public ::testing::TestWithParam<WindowManager> {};

TEST_P(PageCoverGrowthUnderWindowManager, Runs) {
    if (test::underWindowManager()) GTEST_SKIP() << "already under the window manager";
    test::runUnderWindowManager("PageCoverGrowthWithManager.*", {}, GetParam());
}

// openbox shows white there, icewm black.
INSTANTIATE_TEST_SUITE_P(Managers, PageCoverGrowthUnderWindowManager,
                         ::testing::Values(WindowManager::Openbox, WindowManager::Icewm),
                         [](const ::testing::TestParamInfo<WindowManager>& info) {
                             return test::windowManagerCaseName(info.param);
                         });

void paintWith(QWidget& widget, QColor colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

TEST(PageCoverGrowthWithManager, TheGrownPartShowsTheCoversEdgeBeforeTheWindowDraws) {
    if (!test::underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    SCOPED_TRACE("under " + test::runningWindowManager().toStdString());
    test::ScreenReader screen;
    ASSERT_TRUE(screen.connected());
    // The old page: red, its right edge yellow at its top.
    QWidget window;
    window.resize(120, 80);
    paintWith(window, Qt::red);
    auto* edge = new QLabel(&window);
    paintWith(*edge, Qt::yellow);
    edge->setGeometry(100, 0, 20, 30);
    window.show();
    ASSERT_TRUE(test::waitManaged(window));
    const xcb_window_t id = xcb_window_t(window.winId());
    ASSERT_TRUE(test::waitUntil([&] {
        return screen.pixel(id, {60, 60}) == QColor(Qt::red).rgb() &&
               screen.pixel(id, {110, 10}) == QColor(Qt::yellow).rgb();
    })) << "the old page never showed";
    PageTransitionCanvas canvas(&window);
    canvas.keepOldPage();
    ASSERT_TRUE(canvas.covering());

    // The page under the cover is green, and the window grows.
    paintWith(window, Qt::green);
    window.resize(240, 170);
    xcb_flush(X11Display::connection());
    QElapsedTimer waited;
    waited.start();
    while (screen.size(id) != QSize(240, 170) && waited.elapsed() < test::kDisplayWaitMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(screen.size(id), QSize(240, 170)) << "the window manager never grew the window";
    const struct {
        QPoint at;
        QColor colour;
    } points[] = {{{180, 10}, Qt::yellow}, {{230, 29}, Qt::yellow}, {{180, 50}, Qt::red},
                  {{60, 120}, Qt::red},    {{239, 169}, Qt::red},   {{110, 160}, Qt::red}};
    for (const auto& point : points) {
        EXPECT_EQ(screen.pixel(id, point.at), point.colour.rgb())
            << "at " << point.at.x() << "," << point.at.y();
    }

    canvas.uncover();
    EXPECT_TRUE(test::waitUntil([&] {
        return screen.pixel(id, {180, 120}) == QColor(Qt::green).rgb();
    })) << "the new page never showed once the cover went";
}

} // namespace
} // namespace korvane
