#include "support/ui/WindowManagerRun.h"

#include "support/ui/TestDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

// Starting a window manager reads its settings, themes and fonts: seconds on a loaded machine.
constexpr int kWindowManagerStartMs = 60000;

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(3000);
}

} // namespace

bool underWindowManager() {
    return qEnvironmentVariableIsSet("KORVANE_WM_DISPLAY");
}

void settle(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void runUnderWindowManager(const QString& filter, DesktopParts parts) {
    const QString openbox = QStandardPaths::findExecutable("openbox");
    ASSERT_FALSE(openbox.isEmpty()) << "openbox is missing: run scripts/setup";

    TestDisplay display;
    ASSERT_TRUE(display.start(QSize(1280, 800))) << display.error().toStdString();
    QProcessEnvironment env = display.environment();
    QProcess manager;
    manager.setProcessEnvironment(env);
    manager.setProcessChannelMode(QProcess::MergedChannels);
    // No session manager: one named by the environment belongs to another desktop.
    manager.start(openbox, {"--sm-disable"});
    if (!manager.waitForStarted(kWindowManagerStartMs)) FAIL() << "openbox did not start";
    // The manager is ready once it owns the screen's window-manager selection; a window mapped
    // before that is shown unmanaged, where the manager leaves it.
    if (!display.waitOwned("WM_S", manager, kWindowManagerStartMs)) {
        stop(manager);
        FAIL() << display.error().toStdString();
    }
    QProcess panel;
    if (parts.notificationArea) {
        const QString trayer = QStandardPaths::findExecutable("trayer");
        if (trayer.isEmpty()) {
            stop(manager);
            FAIL() << "trayer is missing: run scripts/setup";
        }
        panel.setProcessEnvironment(env);
        panel.setProcessChannelMode(QProcess::MergedChannels);
        panel.start(trayer, {"--edge", "top", "--align", "right", "--widthtype", "request",
                             "--height", "32", "--SetDockType", "true"});
        // Icons dock once the panel owns the screen's notification-area selection.
        if (!panel.waitForStarted(kWindowManagerStartMs) ||
            !display.waitOwned("_NET_SYSTEM_TRAY_S", panel, kWindowManagerStartMs)) {
            const std::string why = display.error().toStdString();
            stop(panel);
            stop(manager);
            FAIL() << "trayer did not start " << why;
        }
    }

    QProcess child;
    env.insert("KORVANE_WM_DISPLAY", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The icon docks into the display's notification area, not into a session bus's.
    if (parts.notificationArea) env.remove("DBUS_SESSION_BUS_ADDRESS");
    if (!parts.sharedMemory) env.insert("QT_XCB_NO_MITSHM", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    const bool finished = child.waitForFinished(kChildRunMs);
    stop(child);
    const QByteArray output = child.readAll();
    stop(panel);
    stop(manager);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ]")) << output.toStdString();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

} // namespace korvane::test
