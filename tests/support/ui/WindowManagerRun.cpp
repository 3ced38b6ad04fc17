#include "support/ui/WindowManagerRun.h"

#include "support/ChildCopyRun.h"
#include "support/ui/TestDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>
#include <unistd.h>

namespace korvane::test {

namespace {

// Starting a window manager reads its settings, themes and fonts: seconds on a loaded machine.
constexpr int kWindowManagerStartMs = 60000;

// The child copy learns from the environment which manager runs.
constexpr char kManagerVariable[] = "KORVANE_WINDOW_MANAGER";

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(3000);
}

// Ends the manager and everything it started (the session bus, its helpers): it runs in a
// process group of its own, whose number is the manager's process id.
void stopManager(QProcess& manager) {
    if (manager.state() == QProcess::NotRunning) return;
    if (const qint64 group = manager.processId(); group > 0) ::kill(-pid_t(group), SIGKILL);
    stop(manager);
}

bool writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// Waits until openbox has run its start-up command, which it does once it has taken the screen
// and every window already there. Owning the screen's window-manager selection is not enough:
// openbox takes it first, then reads its settings and theme and takes the existing windows, and
// a window that asks to be mapped in between is never mapped nor managed. Gives up early when the
// manager ends; false with a reason in `why` when it has not started in time.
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

// Waits until a manager without a start-up command manages windows: it owns the screen's
// window-manager selection (fluxbox takes none), and a probe window mapped after that is
// managed.
bool waitManaging(TestDisplay& display, QProcess& manager, WindowManager kind, const QString& name,
                  const QString& log, QString& why) {
    if ((kind == WindowManager::Fluxbox ||
         display.waitOwned("WM_S", manager, kWindowManagerStartMs)) &&
        display.waitManaging(manager, kWindowManagerStartMs))
        return true;
    why = name + QStringLiteral(" did not start: ") + display.error() + QStringLiteral(": ") +
          readAll(log);
    return false;
}

} // namespace

QString windowManagerName(WindowManager manager) {
    switch (manager) {
    case WindowManager::Metacity:
        return QStringLiteral("metacity");
    case WindowManager::Xfwm4:
        return QStringLiteral("xfwm4");
    case WindowManager::Icewm:
        return QStringLiteral("icewm");
    case WindowManager::Fluxbox:
        return QStringLiteral("fluxbox");
    case WindowManager::Kwin:
        return QStringLiteral("kwin_x11");
    case WindowManager::Openbox:
        break;
    }
    return QStringLiteral("openbox");
}

std::vector<WindowManager> everyWindowManager() {
    return {WindowManager::Openbox, WindowManager::Metacity, WindowManager::Xfwm4,
            WindowManager::Icewm,   WindowManager::Fluxbox,  WindowManager::Kwin};
}

std::string windowManagerCaseName(WindowManager manager) {
    return windowManagerName(manager).remove('_').toStdString();
}

QString runningWindowManager() {
    return qEnvironmentVariable(kManagerVariable);
}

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

void runUnderWindowManager(const QString& filter, DesktopParts parts, WindowManager manager,
                           int childRunMs) {
    const QString name = windowManagerName(manager);
    const QString program = QStandardPaths::findExecutable(name);
    if (manager == WindowManager::Openbox) {
        ASSERT_FALSE(program.isEmpty()) << "openbox is missing: run scripts/setup";
    }
    if (program.isEmpty()) GTEST_SKIP() << name.toStdString() << " is not installed";
    // metacity, xfwm4 and kwin keep their settings behind a session bus: they run under one of
    // their own, which ends with them.
    const bool wantsBus = manager == WindowManager::Metacity || manager == WindowManager::Xfwm4 ||
                          manager == WindowManager::Kwin;
    const QString busRun = QStandardPaths::findExecutable("dbus-run-session");
    if (wantsBus && busRun.isEmpty())
        GTEST_SKIP() << "dbus-run-session, which " << name.toStdString()
                     << " runs under, is not installed";

    TestDisplay display;
    ASSERT_TRUE(display.start(QSize(1280, 800))) << display.error().toStdString();
    QProcessEnvironment env = display.environment();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid()) << scratch.errorString().toStdString();
    const QString startedMark = scratch.filePath("started");
    // The manager's messages go to a file, shown when a case fails: a pipe that nobody reads
    // while the cases run would stop the manager once full.
    const QString managerLog = scratch.filePath(name + ".log");
    QProcessEnvironment managerEnv = env;
    // The manager starts from its defaults, not from the user's settings, and writes none; it
    // asks for no accessibility bus.
    managerEnv.insert("XDG_CONFIG_HOME", scratch.filePath("config"));
    managerEnv.insert("XDG_CACHE_HOME", scratch.filePath("cache"));
    managerEnv.insert("GSETTINGS_BACKEND", "memory");
    managerEnv.insert("NO_AT_BRIDGE", "1");
    // icewm and fluxbox read and write their settings under the home folder.
    managerEnv.insert("HOME", scratch.filePath("home"));
    QDir().mkpath(scratch.filePath("home"));
    // kwin draws with the toolkit this program uses, on the display, without compositing.
    managerEnv.insert("QT_QPA_PLATFORM", "xcb");
    managerEnv.insert("KWIN_COMPOSE", "N");
    QProcess wm;
    wm.setProcessEnvironment(managerEnv);
    wm.setProcessChannelMode(QProcess::MergedChannels);
    wm.setStandardOutputFile(managerLog);
    // A process group of its own, so that the manager ends with everything it started.
    wm.setChildProcessModifier([] { ::setsid(); });
    switch (manager) {
    case WindowManager::Openbox:
        // No session manager: one named by the environment belongs to another desktop.
        wm.start(program, {"--sm-disable", "--startup", "touch '" + startedMark + "'"});
        break;
    case WindowManager::Metacity:
        wm.start(busRun, {"--", program, "--sm-disable"});
        break;
    case WindowManager::Xfwm4:
        wm.start(busRun, {"--", program, "--compositor=off"});
        break;
    case WindowManager::Icewm:
        wm.start(program, {});
        break;
    case WindowManager::Fluxbox:
        // fluxbox leaves the screen's background alone: its first start would otherwise set a
        // wallpaper, and a message box over the windows says that it could not.
        if (!writeFile(scratch.filePath("home/.fluxbox/overlay"), "background: none\n"))
            FAIL() << "could not write fluxbox's settings";
        wm.start(program, {});
        break;
    case WindowManager::Kwin:
        wm.start(busRun, {"--", program});
        break;
    }
    if (!wm.waitForStarted(kWindowManagerStartMs)) FAIL() << name.toStdString() << " did not start";
    QString why;
    const bool ready = manager == WindowManager::Openbox
                           ? waitStarted(wm, startedMark, managerLog, why)
                           : waitManaging(display, wm, manager, name, managerLog, why);
    if (!ready) {
        stopManager(wm);
        FAIL() << why.toStdString();
    }
    QProcess panel;
    if (parts.notificationArea) {
        const QString trayer = QStandardPaths::findExecutable("trayer");
        if (trayer.isEmpty()) {
            stopManager(wm);
            FAIL() << "trayer is missing: run scripts/setup";
        }
        // Icons dock once the panel owns the screen's notification-area selection.
        if (!startNotificationArea(panel, env) ||
            !display.waitOwned("_NET_SYSTEM_TRAY_S", panel, kWindowManagerStartMs)) {
            const std::string why = display.error().toStdString();
            stop(panel);
            stopManager(wm);
            FAIL() << "trayer did not start " << why;
        }
    }

    env.insert("KORVANE_WM_DISPLAY", "1");
    env.insert(kManagerVariable, name);
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The icon docks into the display's notification area, not into a session bus's.
    if (parts.notificationArea) env.remove("DBUS_SESSION_BUS_ADDRESS");
    if (!parts.sharedMemory) env.insert("QT_XCB_NO_MITSHM", "1");
    const ChildCopyRun run = runChildCopy(filter, env, childRunMs);
    const bool managerRan = wm.state() != QProcess::NotRunning;
    stop(panel);
    stopManager(wm);
    const std::string output = run.output.toStdString() + "\n" + name.toStdString() + " " +
                               (managerRan ? "ran to the end" : "had ended") +
                               ", its messages: " + readAll(managerLog).toStdString();
    EXPECT_TRUE(run.passed()) << run.failure.toStdString() << ":\n" << output;
    EXPECT_FALSE(run.output.contains("SKIPPED")) << output;
}

} // namespace korvane::test
