// A window that the program hides and shows again comes back in the state the window system last
// gave it: after a minimise that the desktop has undone, the notification-area icon and a shaped
// page both bring the window back on the screen, never minimised, and a maximised window comes
// back maximised. A window that the desktop restored before the program heard of its minimise is
// shown, and the program reads it so.

#include "shell/MainWindow.h"

#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "runtime/WindowDecorations.h"
#include "support/EventWatch.h"
#include "support/MediaFixtures.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/DisplayWaits.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/TrayIcon.h"
#include "windows/TitleBar.h"
#include "windows/TitleBarWindow.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWindow>

#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kNormalState = 1;
constexpr int kIconicState = 3;

// A page of 400 x 300 pixels in a blue window of that kind and window-state code, with a white
// label. A shaped page of it is cut to nothing, its drawing being all key colour, but its window
// is mapped and exposed all the same, which is what these cases look at.
QString page(const QString& caption, const QString& state, const QString& kind) {
    return record({"Form", caption, "16711680**qk**255", "0", "0", "4500", "6000", "", "", state,
                   "", "0", kind});
}

QStringList pageWithLabel(const QString& caption, const QString& state, const QString& kind) {
    return {page(caption, state, kind), labelRecord(1, "")};
}

// The window manager shows the window: it is mapped, in the normal state and exposed.
bool shownNormally(MainWindow& window) {
    return window.isVisible() && managedState(window) == kNormalState &&
           window.windowHandle()->isExposed();
}

// What the window is on the screen, for the messages of failed checks.
std::string describe(MainWindow& window) {
    return "visible " + std::to_string(window.isVisible()) + ", WM_STATE " +
           std::to_string(managedState(window)) + ", exposed " +
           std::to_string(window.windowHandle() && window.windowHandle()->isExposed()) +
           ", window state " + std::to_string(window.WindowState()) + ", shows as asked " +
           std::to_string(window.showsAsAsked()) + ", maximised on the server " +
           std::to_string(serverMaximised(window).both()) + ", outer width " +
           std::to_string(placedOuterGeometry(window).width());
}

// The program reads the window maximised, and the window manager shows it so: what the server
// has, not the toolkit's own idea of the state, which can miss a change of the window manager's
// state that came and went before the toolkit read it.
bool maximisedOnScreen(MainWindow& window) {
    return window.WindowState() == 2 && serverMaximised(window).both() &&
           placedOuterGeometry(window).width() >= 1270;
}

// Minimised by the program or the desktop, then restored by the desktop, as a click on the
// window's taskbar entry restores it. Each step waits until the program has heard of it too: the
// state the program reads follows the window system's.
void minimiseAndRestore(MainWindow& window, const std::function<void()>& minimise) {
    minimise();
    ASSERT_TRUE(waitUntil(
        [&] {
            return managedState(window) == kIconicState && !window.windowHandle()->isExposed() &&
                   window.WindowState() == 1;
        },
        kDisplayWaitMs))
        << "minimised: " << describe(window);
    ASSERT_TRUE(activateThroughDesktop(window));
    ASSERT_TRUE(waitUntil([&] { return shownNormally(window) && window.WindowState() != 1; },
                          kDisplayWaitMs))
        << "restored by the desktop: " << describe(window);
}

// Waits until the window manager holds the window in `state` without letting the program handle
// any event meanwhile: the program hears of what the window manager did only afterwards.
bool waitManagedStateUnheard(MainWindow& window, int state) {
    const QDeadlineTimer deadline(kDisplayWaitMs);
    while (managedState(window) != state) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

// "try", then a right click on the icon in the notification area.
void throughTheNotificationArea(MainWindow& window) {
    window.runAction("try");
    ASSERT_FALSE(window.isVisible()) << "hidden to the notification area";
    // The window manager has let the window go (a user's click on the icon comes later than
    // that): a window mapped again while the manager still lets go of it loses the states it
    // asks for.
    ASSERT_TRUE(waitUntil([&] { return managedState(window) <= 0; }, kDisplayWaitMs))
        << describe(window);
    QSystemTrayIcon* icon = TrayIcon::currentTrayIcon();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(waitTrayIconShown());
    // The notification area may still lay its icons out once the icon shows, and a click that
    // meets the icon while it is moved is lost: the click is made again until it has reached it.
    const bool removed = waitUntil(
        [&] {
            if (TrayIcon::currentTrayIcon() != icon) return TrayIcon::currentTrayIcon() == nullptr;
            clickScreen(icon->geometry().center(), 3);
            return waitUntil([] { return TrayIcon::currentTrayIcon() == nullptr; }, 1000);
        },
        kDisplayWaitMs);
    ASSERT_TRUE(removed) << "the icon is removed";
}

class HiddenWindowStateWithManager : public ManagedPageTest {
  protected:
    // Builds the first page and waits until the window manager shows it.
    void load(MainWindow& window) {
        window.Load();
        ASSERT_TRUE(window.lastBuildSucceeded());
        ASSERT_TRUE(waitManaged(window));
        ASSERT_TRUE(waitUntil([&] { return shownNormally(window); }, kDisplayWaitMs));
    }
};

class HiddenWindowStateLateAreaWithManager : public HiddenWindowStateWithManager {};

} // namespace

TEST(HiddenWindowStateUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("HiddenWindowStateWithManager.*", DesktopParts{true});
    runUnderWindowManager("HiddenWindowStateLateAreaWithManager.*");
}

// The icon brings back the window in the state it had before "try", whatever minimise the
// desktop undid before it.
TEST_F(HiddenWindowStateWithManager, TheNotificationAreaBringsTheWindowBackAsItWas) {
    project.page("1", pageWithLabel("Normal", "0", "1"));
    project.page("2", pageWithLabel("Maximised", "2", "1"));
    project.build();
    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(load(window));
    ASSERT_TRUE(waitUntil([] { return TrayIcon::notificationAreaAvailable(); }, kDisplayWaitMs))
        << "no notification area on the display";

    const struct {
        const char* name;
        const char* page;
        std::function<void()> minimise; // none: "try" follows the page at once
    } cases[] = {
        {"no minimise", "1", {}},
        {"\"min\", restored", "1", [&] { window.runAction("min"); }},
        {"the desktop's minimise, restored", "1", [&] { minimiseThroughDesktop(window); }},
        {"maximised", "2", {}},
        {"maximised, \"min\", restored", "2", [&] { window.runAction("min"); }},
    };
    for (const auto& next : cases) {
        SCOPED_TRACE(next.name);
        if (window.pageNumber.Text() != next.page) window.pageNumber.setText(next.page);
        ASSERT_TRUE(window.lastBuildSucceeded());
        const bool maximised = std::string(next.page) == "2";
        ASSERT_TRUE(waitUntil(
            [&] { return shownNormally(window) && maximisedOnScreen(window) == maximised; },
            kDisplayWaitMs))
            << describe(window);
        if (next.minimise) {
            ASSERT_NO_FATAL_FAILURE(minimiseAndRestore(window, next.minimise));
        }

        ASSERT_NO_FATAL_FAILURE(throughTheNotificationArea(window));
        EXPECT_TRUE(waitUntil([&] { return shownNormally(window); }, kDisplayWaitMs))
            << describe(window);
        EXPECT_NE(window.WindowState(), 1);
        if (maximised) {
            EXPECT_TRUE(waitUntil([&] { return maximisedOnScreen(window); }, kDisplayWaitMs))
                << "comes back maximised: " << describe(window);
        }
    }
}

// A shaped page (window kind "3") hides its window during the build and shows it again cut to
// its shape; after a minimise that the desktop undid, it shows on the screen.
TEST_F(HiddenWindowStateWithManager, AShapedPageShowsAfterAMinimiseTheDesktopUndid) {
    project.member("TbRsG.tib", "0,0,0,0,16777215,0,0,16777215,0,0,0,0,True,True,3,True,False,"
                                "True,False,False,255\r\n");
    project.page("1", pageWithLabel("Bordered", "0", "1"));
    project.page("2", pageWithLabel("Shaped", "0", "3"));
    project.build();
    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(load(window));
    TitleBarWindow* bar = WindowDecorations::of(window).titleBarWindow();
    ASSERT_NE(bar, nullptr);

    const struct {
        const char* name;
        std::function<void()> minimise;
    } cases[] = {
        {"\"min\"", [&] { window.runAction("min"); }},
        {"the title bar's button", [&] { emit bar->bar().minimiseClicked(); }},
        {"the desktop's minimise", [&] { minimiseThroughDesktop(window); }},
    };
    for (const auto& next : cases) {
        SCOPED_TRACE(next.name);
        window.pageNumber.setText("1");
        ASSERT_TRUE(window.lastBuildSucceeded());
        ASSERT_TRUE(waitUntil([&] { return shownNormally(window); }, kDisplayWaitMs))
            << describe(window);
        ASSERT_NO_FATAL_FAILURE(minimiseAndRestore(window, next.minimise));

        // The window goes to the screen as it is: not mapped as an icon that the program then
        // has to restore.
        int minimiseReports = 0;
        const EventWatch reports(window, [&](const QEvent& event) {
            if (event.type() == QEvent::WindowStateChange && event.spontaneous() &&
                window.isMinimized())
                ++minimiseReports;
        });
        window.pageNumber.setText("2");
        ASSERT_TRUE(window.lastBuildSucceeded());
        EXPECT_TRUE(waitUntil([&] { return shownNormally(window); }, kDisplayWaitMs))
            << describe(window);
        EXPECT_NE(window.WindowState(), 1);
        EXPECT_EQ(minimiseReports, 0) << "the window was shown as an icon first";
    }
}

// The desktop restores the window that "min" minimised before the program has handled the window
// manager's report of the minimise (a quick click on the taskbar entry, a busy machine). By then
// the window system's states read normal again, so the toolkit reports no change and would keep
// the window minimised in its own eyes: "min" would then do nothing.
TEST_F(HiddenWindowStateWithManager, ARestoreBeforeTheProgramHeardOfTheMinimiseShowsTheWindow) {
    project.page("1", pageWithLabel("Normal", "0", "1"));
    project.build();
    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(load(window));

    window.runAction("min");
    ASSERT_TRUE(waitManagedStateUnheard(window, kIconicState)) << describe(window);
    ASSERT_TRUE(activateThroughDesktop(window));
    ASSERT_TRUE(waitManagedStateUnheard(window, kNormalState)) << describe(window);
    ASSERT_TRUE(waitUntil([&] { return shownNormally(window) && window.WindowState() != 1; },
                          kDisplayWaitMs))
        << describe(window);

    window.runAction("min");
    EXPECT_TRUE(waitUntil([&] { return managedState(window) == kIconicState; }, kDisplayWaitMs))
        << "minimised again: " << describe(window);
}

// A shaped page after a maximised bordered one is built with the window hidden, and the change of
// its frame takes the widget's native window's id away until the window is shown again (the same
// native window). The window is mapped again only once the window manager has let it go: a map
// made while the window still stands in the frame it had is lost to the withdrawal on its way
// (icewm), and the window is never shown again.
TEST_F(HiddenWindowStateWithManager, AWindowIsMappedAgainOnlyOnceTheWindowManagerLetItGo) {
    project.page("1", pageWithLabel("Maximised", "2", "2"));
    project.page("2", pageWithLabel("Shaped", "0", "3"));
    project.build();
    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(load(window));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(waitUntil([&] { return maximisedOnScreen(window) && window.showsAsAsked(); },
                              kDisplayWaitMs))
            << describe(window);
        const uint32_t frame = parentWindow(window);
        window.pageNumber.setText("2");
        ASSERT_TRUE(window.lastBuildSucceeded());
        EXPECT_NE(parentWindow(window), frame) << "mapped in the frame it had";
        EXPECT_TRUE(waitUntil([&] { return shownNormally(window) && window.showsAsAsked(); },
                              kDisplayWaitMs))
            << describe(window);
        window.pageNumber.setText("1");
        ASSERT_TRUE(window.lastBuildSucceeded());
    }
}

// Where "try" finds no notification area it minimises the window; once the desktop restored it
// and a notification area appeared, "try" and the icon bring it back on the screen.
TEST_F(HiddenWindowStateLateAreaWithManager, TheIconBringsTheWindowBackAfterAnEarlierTry) {
    project.page("1", pageWithLabel("Normal", "0", "1"));
    project.build();
    MainWindow window;
    ASSERT_NO_FATAL_FAILURE(load(window));
    ASSERT_FALSE(TrayIcon::notificationAreaAvailable());

    ASSERT_NO_FATAL_FAILURE(minimiseAndRestore(window, [&] { window.runAction("try"); }));
    QProcess panel;
    ASSERT_TRUE(startNotificationArea(panel, QProcessEnvironment::systemEnvironment()))
        << "trayer did not start: run scripts/setup";
    ASSERT_TRUE(waitUntil([] { return TrayIcon::notificationAreaAvailable(); }, kDisplayWaitMs))
        << "the notification area appeared";

    ASSERT_NO_FATAL_FAILURE(throughTheNotificationArea(window));
    EXPECT_TRUE(waitUntil([&] { return shownNormally(window); }, kDisplayWaitMs))
        << describe(window);
    EXPECT_NE(window.WindowState(), 1);
    panel.kill();
    panel.waitForFinished(3000);
}
