#include "support/ui/WindowManagerRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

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
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString openbox = QStandardPaths::findExecutable("openbox");
    ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is missing: run scripts/setup";
    ASSERT_FALSE(openbox.isEmpty()) << "openbox is missing: run scripts/setup";

    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForReadyRead(10000)) << "Xvfb did not start";
    const QString display = ":" + QString::fromLatin1(server.readLine()).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    QProcess manager;
    manager.setProcessEnvironment(env);
    manager.start(openbox, {});
    if (!manager.waitForStarted(10000)) {
        stop(server);
        FAIL() << "openbox did not start";
    }
    QProcess panel;
    if (parts.notificationArea) {
        const QString trayer = QStandardPaths::findExecutable("trayer");
        if (trayer.isEmpty()) {
            stop(manager);
            stop(server);
            FAIL() << "trayer is missing: run scripts/setup";
        }
        panel.setProcessEnvironment(env);
        panel.start(trayer, {"--edge", "top", "--align", "right", "--widthtype", "request",
                             "--height", "32", "--SetDockType", "true"});
        if (!panel.waitForStarted(10000)) {
            stop(manager);
            stop(server);
            FAIL() << "trayer did not start";
        }
    }
    QThread::msleep(500);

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
    stop(server);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ]")) << output.toStdString();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

} // namespace korvane::test
