#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/Twips.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

bool waitUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

bool underWindowManager() {
    return qEnvironmentVariableIsSet("KORVANE_WM_DISPLAY");
}

} // namespace

// A size far beyond any screen is held to what a window can have before anything is drawn.
TEST(WindowGeometry, HugeSizesAreClampedBeforeAnythingIsAllocated) {
    Form form;
    form.setBorderStyle(0);
    form.Move(0, 0, 2147483647.0f, 4500);
    EXPECT_EQ(form.width(), Twips::kMaxSide);
    EXPECT_EQ(form.height(), 300);
    form.setHeight(1e30f);
    EXPECT_EQ(form.height(), Twips::kMaxSide);

    auto* label = new Label(&form);
    label->Move(0, 0, 2147483647.0f, 1e30f);
    EXPECT_EQ(label->size(), QSize(Twips::kMaxSide, Twips::kMaxSide));
    EXPECT_EQ(label->Width(), 2147483647.0f) << "the property keeps what was set";
}

// The window-manager cases run in a second copy of this program on an Xvfb display with
// openbox, which the first copy starts.
TEST(WindowGeometryUnderWindowManager, RunsTheWindowManagerCases) {
    if (underWindowManager()) GTEST_SKIP() << "already under the window manager";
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
    ASSERT_TRUE(manager.waitForStarted(10000));
    QThread::msleep(500);

    QProcess child;
    env.insert("KORVANE_WM_DISPLAY", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=WindowGeometryWithManager.*"});
    const bool finished = child.waitForFinished(60000);
    const QByteArray output = child.readAll();
    manager.kill();
    manager.waitForFinished();
    server.kill();
    server.waitForFinished();
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ]")) << output.toStdString();
    EXPECT_FALSE(output.contains("SKIPPED")) << output.toStdString();
}

// A borderless or fixed-border window maximises to the whole screen, and comes back to its own
// size, held there again.
TEST(WindowGeometryWithManager, FixedWindowsMaximiseAndComeBack) {
    if (!underWindowManager()) GTEST_SKIP() << "runs under the window manager only";
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (int style : {0, 1, 3}) {
        SCOPED_TRACE(style);
        Form form;
        form.resize(300, 200);
        form.setBorderStyle(int16_t(style));
        form.show();
        ASSERT_TRUE(
            waitUntil([&] { return form.isVisible() && form.windowHandle()->isExposed(); }));
        form.setWindowState(2);
        EXPECT_TRUE(waitUntil([&] { return form.frameGeometry().width() >= screen.width() - 2; }))
            << form.frameGeometry().width() << " of " << screen.width();
        form.setWindowState(0);
        EXPECT_TRUE(waitUntil([&] { return form.size() == QSize(300, 200); }))
            << form.width() << "x" << form.height();
        EXPECT_EQ(form.maximumSize(), QSize(300, 200)) << "held at its size again";
    }
}
