#include "windows/TitleBar.h"
#include "windows/TitleBarWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// The drag itself, run by the test below in a child process on a virtual display with a window
// manager; never run on its own.
TEST(TitleBarDragUnderX, DISABLED_DragMovesTheBarAndTheOwnerFollows) {
    if (qgetenv("KORVANE_DRAG_CHILD") != "1") GTEST_SKIP() << "runs inside its own display only";
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(300, 300, 400, 250);
    owner.show();
    TitleBarWindow window(&owner);
    window.placeAboveOwner();
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isVisible() && owner.isVisible(); }, 3000));
    waitFor([] { return false; }, 700);
    // The window manager may have put the windows elsewhere; glue the owner under the bar.
    window.placeAboveOwner();
    waitFor([] { return false; }, 300);
    const QPoint barBefore = window.pos();
    const QPoint grip = window.mapToGlobal(QPoint(40, window.height() / 2));
    // The bar's own pixels on the display: the left end of the style 14 band is not the back
    // colour (RGB(38, 48, 79)).
    const QImage shown = window.bar().grab().toImage();
    EXPECT_NE(shown.pixelColor(2, window.height() / 2), QColor(38, 48, 79));

    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"),
                                              QString::number(grip.x()),
                                              QString::number(grip.y()),
                                              QStringLiteral("sleep"),
                                              QStringLiteral("0.3"),
                                              QStringLiteral("mousedown"),
                                              QStringLiteral("1"),
                                              QStringLiteral("sleep"),
                                              QStringLiteral("0.3"),
                                              QStringLiteral("mousemove"),
                                              QString::number(grip.x() + 40),
                                              QString::number(grip.y() + 20),
                                              QStringLiteral("sleep"),
                                              QStringLiteral("0.3"),
                                              QStringLiteral("mousemove"),
                                              QString::number(grip.x() + 120),
                                              QString::number(grip.y() + 70),
                                              QStringLiteral("sleep"),
                                              QStringLiteral("0.5"),
                                              QStringLiteral("mouseup"),
                                              QStringLiteral("1")});
    ASSERT_TRUE(xdotool.waitForStarted(3000));
    ASSERT_TRUE(waitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
    waitFor([] { return false; }, 700);
    const QPoint moved = window.pos() - barBefore;
    EXPECT_GT(moved.x(), 60) << "the bar did not follow the drag";
    EXPECT_GT(moved.y(), 30) << "the bar did not follow the drag";
    EXPECT_EQ(owner.pos(), window.pos() + QPoint(0, window.height()));
    stop(xdotool);
}

// Starts a virtual display with a window manager, runs the drag above in a child process on it,
// and stops both again.
TEST(TitleBarDragUnderX, DraggingTheBandMovesTheWindowsOnARealDisplay) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || openbox.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "Xvfb, openbox or xdotool is not installed: the drag on a real display "
                        "is not tested";
    int number = 0;
    for (int candidate = 640 + int(QCoreApplication::applicationPid() % 200); number == 0;
         ++candidate) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(candidate)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(candidate)))
            number = candidate;
    }
    const QString display = QStringLiteral(":%1").arg(number);
    QProcess server;
    server.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(5000));
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
    if (!waitFor([&] { return QFile::exists(socket); }, 10000)) {
        stop(server);
        GTEST_SKIP() << "Xvfb did not start a display";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess manager;
    manager.setProcessEnvironment(environment);
    manager.start(openbox, {});
    manager.waitForStarted(5000);
    waitFor([] { return false; }, 800);

    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("KORVANE_DRAG_CHILD"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=TitleBarDragUnderX.DISABLED_*")});
    const bool finished = child.waitForStarted(5000) && child.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    stop(child);
    stop(manager);
    stop(server);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
} // namespace korvane
