// The notification-area icon is the only way back to a window that an action put there: a
// right-button click on the icon in a real notification area brings the window back and removes
// the icon, although the icon's own press is still being delivered when it asks for that.

#include "shell/MainWindow.h"

#include "ManagedPageTest.h"
#include "ShellProject.h"
#include "support/MediaFixtures.h"
#include "support/ui/DesktopInput.h"
#include "support/ui/WindowManagerRun.h"
#include "toolkit/TrayIcon.h"

#include <QSystemTrayIcon>
#include <QWindow>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class TrayReturnWithManager : public ManagedPageTest {};

} // namespace

TEST(TrayReturnUnderWindowManager, RunsTheNotificationAreaCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
    runUnderWindowManager("TrayReturnWithManager.*", DesktopParts{true});
}

TEST_F(TrayReturnWithManager, ARightClickOnTheIconBringsTheWindowBack) {
    project.page("1", {formRecord("Page one")});
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }, 5000));
    waitUntil([] { return TrayIcon::notificationAreaAvailable(); }, kEventWaitMs);
    ASSERT_TRUE(TrayIcon::notificationAreaAvailable()) << "no notification area on the display";

    window.runAction("try");
    EXPECT_FALSE(window.isVisible());
    QSystemTrayIcon* icon = TrayIcon::currentTrayIcon();
    ASSERT_NE(icon, nullptr);
    // The icon is placed once the notification area has taken it in.
    ASSERT_TRUE(waitUntil([&] { return icon->geometry().isValid(); }, 5000));
    waitUntil([] { return false; }, 300);

    // A left click brings nothing back.
    clickScreen(icon->geometry().center(), 1);
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(TrayIcon::currentTrayIcon(), icon);

    clickScreen(icon->geometry().center(), 3);
    EXPECT_TRUE(waitUntil([&] { return window.isVisible(); }, 5000));
    EXPECT_EQ(TrayIcon::currentTrayIcon(), nullptr);
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(window.isVisible());
}
