#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

class QProcess;
class QProcessEnvironment;

namespace korvane::test {

// Cases that need a window manager run in a second copy of their test program, on an Xvfb
// display of 1280x800 with a window manager (openbox unless the case asks for another), which
// the first copy starts and ends. The child copy runs with the xcb platform and with
// KORVANE_WM_DISPLAY set; it waits for what its windows need with DisplayWaits.
bool underWindowManager();

// The window managers the cases run under: openbox, two that read window hints strictly, and
// three more that desktops ship.
enum class WindowManager { Openbox, Metacity, Xfwm4, Icewm, Fluxbox, Kwin };

// The manager's program name: "openbox", "metacity", "xfwm4", "icewm", "fluxbox", "kwin_x11".
QString windowManagerName(WindowManager manager);

// Every window manager the cases run under, for cases that run under each; and the name of such
// a case's run under one (its program name without the underscore).
std::vector<WindowManager> everyWindowManager();
std::string windowManagerCaseName(WindowManager manager);

// In the child copy, the program name of the window manager that runs, for the messages of the
// cases; empty outside it.
QString runningWindowManager();

// What the desktop offers besides the window manager.
struct DesktopParts {
    // A notification area (trayer) along the top edge, which the tray icon docks into.
    bool notificationArea = false;
    // Windows share their pixels with the display server (X11's shared memory); without it the
    // server keeps a copy of each window's pixels.
    bool sharedMemory = true;
};

// How long the child copy may run: its cases wait for window events with generous deadlines.
constexpr int kChildRunMs = 300000;

// Runs the cases matching `filter` in the child copy under the window manager given and fails
// the calling test when the child does not pass as ChildCopyRun judges it (it fails, crashes,
// hangs longer than `childRunMs`, ends before its cases did, or its filter names no case), or
// skips a case.
// Skips the calling test when that manager (other than openbox, which every run needs) is not
// installed.
void runUnderWindowManager(const QString& filter, DesktopParts parts = {},
                           WindowManager manager = WindowManager::Openbox,
                           int childRunMs = kChildRunMs);

// Starts a notification area (trayer) along the top edge, on the display that `env` names; false
// when trayer is missing or did not start. Icons dock once it owns the notification-area
// selection of the screen, a moment later.
bool startNotificationArea(QProcess& panel, const QProcessEnvironment& env);

// Runs the event loop for the time given. Only for checks that nothing happens; a test that
// waits for something waits for that event (DisplayWaits, waitUntil).
void settle(int milliseconds);

} // namespace korvane::test
