#pragma once

#include <functional>

#include <QString>

class QProcess;
class QProcessEnvironment;

namespace korvane::test {

// Cases that need a window manager run in a second copy of their test program, on an Xvfb
// display of 1280x800 with openbox, which the first copy starts and ends. The child copy runs with
// the xcb platform and with KORVANE_WM_DISPLAY set; it waits for what its windows need with
// DisplayWaits.
bool underWindowManager();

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

// Runs the cases matching `filter` in the child copy and fails the calling test when the child
// fails, hangs, or skips a case.
void runUnderWindowManager(const QString& filter, DesktopParts parts = {});

// Starts a notification area (trayer) along the top edge, on the display that `env` names; false
// when trayer is missing or did not start. Icons dock once it owns the notification-area
// selection of the screen, a moment later.
bool startNotificationArea(QProcess& panel, const QProcessEnvironment& env);

// Runs the event loop for the time given. Only for checks that nothing happens; a test that
// waits for something waits for that event (DisplayWaits, waitUntil).
void settle(int milliseconds);

} // namespace korvane::test
