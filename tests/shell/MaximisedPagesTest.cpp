// Pages around a maximised page: a maximised page shows whole over the whole window whatever page
// came before it, and a normal bordered page after it comes back where the window stood before.

#include "shell/MainWindow.h"

#include "ColouredPage.h"
#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "support/MediaFixtures.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <optional>
#include <string>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A yellow label of 100 x 50 pixels at 800,600, far outside the page's own size.
QString farLabel() {
    return record({"obj2", "1", "", "12000", "9000", "750", "1500", "", "1", "", "65535", "0",
                   "0**qk**0", ""});
}

// How many points of a grid over the window's client area, as the screen shows it, are not in
// the colour; and whether the far label shows.
struct Shown {
    int otherPoints = 0;
    bool labelShown = false;
};

Shown shownOnScreen(MainWindow& window, int colour) {
    const QRect client = placedGeometry(window);
    const QImage screen = grabScreen();
    Shown shown;
    // The far label covers its own points.
    shown.otherPoints = pointsNotInColour(
        screen, client, colour, QRect(client.topLeft() + QPoint(800, 600), QSize(100, 50)));
    const QPoint label = client.topLeft() + QPoint(850, 625);
    shown.labelShown = client.width() > 900 && client.height() > 650 && screen.valid(label) &&
                       nearColour(screen.pixel(label), kYellow);
    return shown;
}

bool fillsScreen(MainWindow& window) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect outer = window.windowHandle()->frameGeometry();
    return window.WindowState() == 2 && outer.width() >= available.width() - 2 &&
           placedGeometry(window).width() >= available.width() - 2;
}

class MaximisedPagesWithManager : public ManagedPageTest {
  protected:
    void go(const char* page) {
        if (window.pageNumber.Text() != page) window.pageNumber.setText(page);
        ASSERT_TRUE(window.lastBuildSucceeded());
    }

    // The maximised blue page shows its colour over the whole screen, and its far label; with a
    // title bar above it where the page is `framed`. The frame tells the page from another blue
    // page that came before it.
    void expectWholeBluePage(bool framed) {
        const auto inItsFrame = [&] { return (placedGeometry(window).y() > 0) == framed; };
        const auto whole = [&] {
            const Shown shown = shownOnScreen(window, kBlue);
            return window.showsAsAsked() && fillsScreen(window) && inItsFrame() &&
                   shown.otherPoints == 0 && shown.labelShown;
        };
        waitUntil(whole, kDisplayWaitMs);
        const Shown shown = shownOnScreen(window, kBlue);
        EXPECT_TRUE(fillsScreen(window))
            << "maximised: " << rectText(window.windowHandle()->frameGeometry());
        EXPECT_TRUE(inItsFrame()) << "framed " << framed << ", client area "
                                  << rectText(placedGeometry(window));
        EXPECT_EQ(shown.otherPoints, 0)
            << "points not in the page's colour, client area " << rectText(placedGeometry(window))
            << ", widget " << rectText(window.geometry());
        EXPECT_TRUE(shown.labelShown) << "the far label";
    }

    // Waits until the window manager has placed a normal page of 400 x 300 with its frame, and
    // the program has heard of it; where its client area is on the screen. Where the page is
    // expected at a place, it is waited for there: a window returned from the maximised state
    // may show the normal size at the maximised corner on its way.
    QRect placedNormalPage(std::optional<QRect> expected = std::nullopt) {
        const auto placed = [&] {
            return window.WindowState() == 0 && window.showsAsAsked() &&
                   placedGeometry(window).size() == QSize(400, 300) &&
                   window.windowHandle()->frameGeometry().height() > 300 &&
                   (!expected || placedGeometry(window) == *expected);
        };
        waitUntil(placed, kDisplayWaitMs);
        EXPECT_TRUE(placed()) << rectText(placedGeometry(window))
                              << (expected ? " for " + rectText(*expected) : std::string());
        return placedGeometry(window);
    }

    MainWindow window;
};

} // namespace

TEST(MaximisedPagesUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("MaximisedPagesWithManager.*");
}

// A maximised page after a maximised page, or after a normal one, shows whole.
TEST_F(MaximisedPagesWithManager, AMaximisedPageShowsWholeWhateverCameBefore) {
    project.page("1", {colouredPage("Red, maximised", kRed, "2", "1")});
    project.page("2", {colouredPage("Blue, maximised", kBlue, "2", "1"), farLabel()});
    project.page("3", {colouredPage("Red, normal", kRed, "0", "2")});
    project.page("4", {colouredPage("Blue, normal", kBlue, "0", "2")});
    // Green under blue tiles: the background covers the whole window.
    project.page("5", {colouredPage("Blue, maximised, borderless", kGreen, "2", "0"), farLabel()});
    QImage tile(50, 40, QImage::Format_RGB32);
    tile.fill(QColor(0, 0, 255));
    project.memberImage("bg5.bmp", tile, "BMP");
    project.build();
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitManaged(window));
    // The first page stands maximised as the program hears it before the pages change.
    ASSERT_TRUE(
        waitUntil([&] { return fillsScreen(window) && window.showsAsAsked(); }, kDisplayWaitMs));

    const char* pages[] = {"2", "1", "5", "2", "3", "2", "4", "5"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        ASSERT_NO_FATAL_FAILURE(go(page));
        if (page == std::string("2") || page == std::string("5")) {
            ASSERT_NO_FATAL_FAILURE(expectWholeBluePage(page == std::string("2")));
        } else if (page == std::string("1")) {
            EXPECT_TRUE(waitUntil([&] { return fillsScreen(window); }, kDisplayWaitMs));
        } else {
            placedNormalPage();
        }
    }
}

// A normal bordered page after a maximised one comes back at the place and size the window had
// in the normal state: where the first page centred it, or where the desktop moved it since.
TEST_F(MaximisedPagesWithManager, ANormalPageAfterAMaximisedOneComesBackWhereItStood) {
    project.page("1", {colouredPage("Red, normal", kRed, "0", "2")});
    project.page("2", {colouredPage("Blue, maximised", kBlue, "2", "2"), farLabel()});
    project.page("3", {colouredPage("Blue, normal", kBlue, "0", "2")});
    project.page("4", {colouredPage("Red, maximised", kRed, "2", "2")});
    project.build();
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitManaged(window));
    placedNormalPage();
    // The first bordered page is centred again once the window manager has framed it. Where the
    // server has the window counts: the toolkit's own idea of the frame may join a new frame to
    // an old place for a moment.
    const auto centred = [&] {
        const QRect outer =
            placedGeometry(window).marginsAdded(window.windowHandle()->frameMargins());
        return (outer.topLeft() - QPoint((1280 - outer.width()) / 2, (800 - outer.height()) / 2))
                   .manhattanLength() <= 2;
    };
    ASSERT_TRUE(waitUntil(centred, kDisplayWaitMs)) << "the first bordered page is centred";
    const QRect first = placedNormalPage();

    ASSERT_NO_FATAL_FAILURE(go("2"));
    ASSERT_NO_FATAL_FAILURE(expectWholeBluePage(true));
    ASSERT_NO_FATAL_FAILURE(go("3"));
    {
        SCOPED_TRACE("back where it stood");
        placedNormalPage(first);
    }

    // The desktop moves the window; a maximised page and a normal one follow.
    const QString xdotool = QStandardPaths::findExecutable("xdotool");
    ASSERT_EQ(
        QProcess::execute(xdotool, {"windowmove", QString::number(window.winId()), "100", "120"}),
        0);
    ASSERT_TRUE(
        waitUntil([&] { return first.topLeft() != placedNormalPage().topLeft(); }, kDisplayWaitMs));
    const QRect moved = placedNormalPage();
    ASSERT_NO_FATAL_FAILURE(go("4"));
    ASSERT_TRUE(waitUntil([&] { return fillsScreen(window); }, kDisplayWaitMs))
        << "state " << window.WindowState() << ", frame "
        << rectText(window.windowHandle()->frameGeometry()) << ", placed "
        << rectText(placedGeometry(window)) << ", minimum " << window.minimumWidth() << "x"
        << window.minimumHeight() << ", maximum " << window.maximumWidth() << "x"
        << window.maximumHeight();
    ASSERT_NO_FATAL_FAILURE(go("1"));
    {
        SCOPED_TRACE("back where the desktop put it");
        placedNormalPage(moved);
    }
}

namespace {

// What the window system and the program hold of the window, for the messages of failed checks.
std::string describe(MainWindow& window) {
    const MaximisedFlags maximised = serverMaximised(window);
    const QMargins frame = serverFrameExtents(window).value_or(QMargins());
    return "program's state " + std::to_string(window.WindowState()) + ", WM_STATE " +
           std::to_string(managedState(window)) + ", maximised on the server " +
           std::to_string(maximised.vertical) + std::to_string(maximised.horizontal) +
           ", client area " + rectText(placedGeometry(window)) + ", frame " +
           std::to_string(frame.left()) + "," + std::to_string(frame.top()) + "," +
           std::to_string(frame.right()) + "," + std::to_string(frame.bottom());
}

class DesktopUnmaximisesWithManager : public ManagedPageTest {
  protected:
    // Pages 1 and 2 maximised, of the window kind; page 3 a normal borderless page; all of
    // 400 x 300. Page 4 maximised, of the window kind and 600 x 400.
    void buildProject(const QString& kind) {
        project.page("1", {colouredPage("Red, maximised", kRed, "2", kind)});
        project.page("2", {colouredPage("Blue, maximised", kBlue, "2", kind)});
        project.page("3", {colouredPage("Green, normal", kGreen, "0", "0")});
        project.page("4", {colouredPage("Red, larger", kRed, "2", kind, QSize(600, 400))});
        project.build();
    }

    // The desktop returns the maximised window to the normal state, and the program hears of it.
    // The desktop asks once the window manager shows the window maximised, and asks again only
    // while the window manager still shows it so: a request that it has not carried out. Once
    // the window manager has returned the window, the program follows; it must not maximise the
    // window again.
    void unmaximiseThroughTheDesktop() {
        // The user returns a window the program has seen maximised.
        ASSERT_TRUE(waitUntil(
            [&] {
                return fillsScreen(window) && serverMaximised(window).both() &&
                       managedState(window) == 1 && window.showsAsAsked();
            },
            kDisplayWaitMs))
            << "maximised: " << describe(window);
        bool returned = false;
        for (int attempt = 0; attempt < 10 && !returned; ++attempt) {
            ASSERT_TRUE(unmaximiseThroughDesktop(window));
            returned =
                waitUntil([&] { return serverMaximised(window).none(); }, kDisplayWaitMs / 10);
        }
        ASSERT_TRUE(returned) << "the window manager returns the window: " << describe(window);
        bool maximisedAgain = false;
        const bool heard = waitUntil(
            [&] {
                maximisedAgain = maximisedAgain || !serverMaximised(window).none();
                return maximisedAgain || window.WindowState() == 0;
            },
            kDisplayWaitMs);
        ASSERT_FALSE(maximisedAgain)
            << "the program maximised the window again after the desktop returned it: "
            << describe(window);
        ASSERT_TRUE(heard) << "the program hears of the return: " << describe(window);
    }

    // Waits until the server has the window's client area at that size with its outer
    // rectangle centred on the screen; false with what it has when it does not come.
    bool placedCentred(QSize client) {
        const auto centred = [&] {
            const QRect placed = placedOuterGeometry(window);
            const QPoint wanted((1280 - placed.width()) / 2, (800 - placed.height()) / 2);
            return window.WindowState() == 0 && placedGeometry(window).size() == client &&
                   (placed.topLeft() - wanted).manhattanLength() <= 2;
        };
        if (waitUntil(centred, kDisplayWaitMs)) return true;
        ADD_FAILURE() << "outer " << rectText(placedOuterGeometry(window)) << ", wanted "
                      << client.width() << "x" << client.height() << " centred; "
                      << describe(window);
        return false;
    }

    // A first page shown maximised, returned by the desktop, is its page's size where the
    // program placed it (centred); so are the next pages, maximised or not.
    void expectPageSizesAfterTheDesktopsReturns(const QString& kind) {
        buildProject(kind);
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
        ASSERT_TRUE(waitManaged(window));
        ASSERT_NO_FATAL_FAILURE(unmaximiseThroughTheDesktop());
        // A bordered first page is centred with the frame the window manager draws around it in
        // the normal state, though it learns it only once the window is shown.
        EXPECT_TRUE(placedCentred(QSize(400, 300))) << "the first page";
        // The frame of a normal window of the kind, which a maximised window may not have.
        const QMargins normalFrame = serverFrameExtents(window).value_or(QMargins());

        window.pageNumber.setText("3");
        ASSERT_TRUE(window.lastBuildSucceeded());
        // The borderless page's window may show the last page's frame on the way, centred too.
        EXPECT_TRUE(waitUntil(
            [&] {
                return window.showsAsAsked() &&
                       serverFrameExtents(window).value_or(QMargins()).isNull();
            },
            kDisplayWaitMs))
            << "the normal page without a frame: " << describe(window);
        EXPECT_TRUE(placedCentred(QSize(400, 300))) << "the normal page after it";
        const QPoint stood = placedOuterGeometry(window).topLeft();

        window.pageNumber.setText("2");
        ASSERT_TRUE(window.lastBuildSucceeded());
        ASSERT_NO_FATAL_FAILURE(unmaximiseThroughTheDesktop());
        // A later maximised page comes back at its size with its frame's corner where the
        // window stood (the borderless page 3 had no frame, so the corner is its client area's).
        // The window manager returns the window where it stood before it was maximised, and the
        // program then moves it: the place is read once it shows the frame of a normal window
        // at the corner.
        const auto placed = [&] {
            // The frame's bottom edge can change later with the window's size hints (a grip).
            const QMargins frame = serverFrameExtents(window).value_or(QMargins());
            return window.WindowState() == 0 && placedGeometry(window).size() == QSize(400, 300) &&
                   frame.left() == normalFrame.left() && frame.top() == normalFrame.top() &&
                   placedOuterGeometry(window).topLeft() == stood;
        };
        EXPECT_TRUE(waitUntil(placed, kDisplayWaitMs))
            << "a later maximised page: " << rectText(placedOuterGeometry(window)) << ", wanted at "
            << stood.x() << "," << stood.y() << "; " << describe(window);

        // A maximised page after a maximised one, of another size: the window manager returns
        // the window to the size it had before it was maximised, and the program gives it the
        // page's size, centred when it is borderless, with its frame's corner where it stood
        // when it is bordered.
        const QRect before = placedOuterGeometry(window);
        window.pageNumber.setText("1");
        ASSERT_TRUE(window.lastBuildSucceeded());
        ASSERT_TRUE(waitUntil([&] { return fillsScreen(window); }, kDisplayWaitMs));
        window.pageNumber.setText("4");
        ASSERT_TRUE(window.lastBuildSucceeded());
        ASSERT_NO_FATAL_FAILURE(unmaximiseThroughTheDesktop());
        const QPoint corner = kind == "0" ? QPoint(340, 200) : before.topLeft();
        const auto kept = [&] {
            return window.WindowState() == 0 && placedGeometry(window).size() == QSize(600, 400) &&
                   placedOuterGeometry(window).topLeft() == corner;
        };
        EXPECT_TRUE(waitUntil(kept, kDisplayWaitMs))
            << "a maximised page of another size: " << rectText(placedOuterGeometry(window))
            << ", the window stood at " << rectText(before) << ", wanted at " << corner.x() << ","
            << corner.y() << "; " << describe(window);
    }

    MainWindow window;
};

} // namespace

TEST(DesktopUnmaximisesUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("DesktopUnmaximisesWithManager.*");
}

TEST_F(DesktopUnmaximisesWithManager, BorderlessPagesComeBackAtTheirSizes) {
    expectPageSizesAfterTheDesktopsReturns("0");
}

TEST_F(DesktopUnmaximisesWithManager, BorderedPagesComeBackAtTheirSizes) {
    expectPageSizesAfterTheDesktopsReturns("2");
}
