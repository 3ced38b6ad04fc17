#pragma once

#include "DesktopClose.h"

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

namespace korvane::test {

// A file of the build put into a folder of the disc: linked, or copied where it cannot be.
inline bool placeFile(const QString& file, const QString& copy) {
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(copy).constData()) == 0 ||
           QFile::copy(file, copy);
}

// The runtime as a user has it on a disc: its executable and its sound module beside the archive,
// so that the runtime's folder is the disc's. False when they could not be put there.
inline bool placeRuntime(const QString& discFolder) {
    return placeFile(QStringLiteral(KORVANE_EXECUTABLE), discFolder + "/korvane") &&
           placeFile(QStringLiteral(KORVANE_SOUND_MODULE_DIR "/libkorvane_sound.so"),
                     discFolder + "/libkorvane_sound.so");
}

// A program of the desktop the tests drive the runtime with (xdotool); "" with a failure that
// names it when it is missing.
inline QString desktopTool(const char* name) {
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: run scripts/setup";
    return path;
}

// A left click at `point` of the window's client area, through the display server.
inline bool clickIn(const QString& window, QPoint point) {
    return QProcess::execute(desktopTool("xdotool"),
                             {"mousemove", "--window", window, QString::number(point.x()),
                              QString::number(point.y()), "click", "1"}) == 0;
}

// The user's Alt+F4 on the window: the window is activated, then the keys go through the display
// server as a keyboard's do, and the window manager takes them. Given in the same xdotool call as
// the activation, they would be sent to the window itself whenever the server's input focus was
// not on it at that moment, and a window manager never sees keys sent that way.
//
// Alt goes down alone, and F4 follows once the window manager has caught up with it. The first
// key of the tests' keyboard on a display makes it the display's keyboard, and the server tells
// every client that the keyboard changed; the window manager then takes its key bindings anew,
// letting all of them go and grabbing them again one by one. An F4 that came meanwhile (on a
// loaded machine, when the window manager's turn came late) would reach the window as a plain key,
// and the window would stay open.
inline bool pressAltF4(const QString& window) {
    // The window manager answers within this on a loaded machine.
    constexpr int kManagerAnswerMs = 30000;
    const QString xdotool = desktopTool("xdotool");
    if (QProcess::execute(xdotool, {"windowactivate", "--sync", window}) != 0 ||
        QProcess::execute(xdotool, {"keydown", "alt"}) != 0)
        return false;
    if (!waitWindowManagerCaughtUp(window, kManagerAnswerMs)) {
        QProcess::execute(xdotool, {"keyup", "alt"});
        return false;
    }
    return QProcess::execute(xdotool, {"key", "F4", "keyup", "alt"}) == 0;
}

} // namespace korvane::test
