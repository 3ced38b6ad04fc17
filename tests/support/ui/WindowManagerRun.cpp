#include "support/ui/WindowManagerRun.h"

#include "support/ui/TestDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// Waits until the window manager has run its start-up command, which it does once it has taken
// the screen and every window already there. Owning the screen's window-manager selection is not
// enough: openbox takes it first, then reads its settings and theme and takes the existing
// windows, and a window that asks to be mapped in between is never mapped nor managed. Gives up
// early when the manager ends; false with a reason in `why` when it has not started in time.
bool waitStarted(QProcess& manager, const QString& startedMark, const QString& log, QString& why) {
    QDeadlineTimer deadline(kWindowManagerStartMs);
    while (!QFile::exists(startedMark)) {
        // Waiting on the process also notices at once when it has ended.
        if (manager.state() == QProcess::NotRunning || manager.waitForFinished(20)) {
            why = QStringLiteral("openbox ended while it started: ") + readAll(log);
            return false;
        }
        if (deadline.hasExpired()) {
            why =
                QStringLiteral("openbox did not start within %1 ms: ").arg(kWindowManagerStartMs) +
                readAll(log);
            return false;
        }
    }
    return true;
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

bool startNotificationArea(QProcess& panel, const QProcessEnvironment& env) {
    const QString trayer = QStandardPaths::findExecutable("trayer");
    if (trayer.isEmpty()) return false;
    panel.setProcessEnvironment(env);
    panel.setProcessChannelMode(QProcess::MergedChannels);
    panel.start(trayer, {"--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                         "32", "--SetDockType", "true"});
    return panel.waitForStarted(kWindowManagerStartMs);
}

void runUnderWindowManager(const QString& filter, DesktopParts parts) {
    const QString openbox = QStandardPaths::findExecutable("openbox");
    ASSERT_FALSE(openbox.isEmpty()) << "openbox is missing: run scripts/setup";

    TestDisplay display;
    ASSERT_TRUE(display.start(QSize(1280, 800))) << display.error().toStdString();
    QProcessEnvironment env = display.environment();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid()) << scratch.errorString().toStdString();
    const QString startedMark = scratch.filePath("started");
    // The manager's messages go to a file, shown when a case fails: a pipe that nobody reads
    // while the cases run would stop the manager once full.
    const QString managerLog = scratch.filePath("openbox.log");
    QProcess manager;
    manager.setProcessEnvironment(env);
    manager.setProcessChannelMode(QProcess::MergedChannels);
    manager.setStandardOutputFile(managerLog);
    // No session manager: one named by the environment belongs to another desktop.
    manager.start(openbox, {"--sm-disable", "--startup", "touch '" + startedMark + "'"});
    if (!manager.waitForStarted(kWindowManagerStartMs)) FAIL() << "openbox did not start";
    QString why;
    if (!waitStarted(manager, startedMark, managerLog, why)) {
        stop(manager);
        FAIL() << why.toStdString();
    }
    QProcess panel;
    if (parts.notificationArea) {
        const QString trayer = QStandardPaths::findExecutable("trayer");
        if (trayer.isEmpty()) {
            stop(manager);
            FAIL() << "trayer is missing: run scripts/setup";
        }
        // Icons dock once the panel owns the screen's notification-area selection.
        if (!startNotificationArea(panel, env) ||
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
    const QByteArray childOutput = child.readAll();
    const bool managerRan = manager.state() != QProcess::NotRunning;
    stop(panel);
    stop(manager);
    const std::string output = childOutput.toStdString() + "\nopenbox " +
                               (managerRan ? "ran to the end" : "had ended") +
                               ", its messages: " + readAll(managerLog).toStdString();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_TRUE(childOutput.contains("[  PASSED  ]")) << output;
    // A filter that names no case runs none and passes; a renamed suite must not pass that way.
    EXPECT_FALSE(childOutput.contains("[  PASSED  ] 0 tests")) << output;
    EXPECT_FALSE(childOutput.contains("SKIPPED")) << output;
}

} // namespace korvane::test
