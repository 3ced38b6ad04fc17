#pragma once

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
inline bool pressAltF4(const QString& window) {
    const QString xdotool = desktopTool("xdotool");
    return QProcess::execute(xdotool, {"windowactivate", "--sync", window}) == 0 &&
           QProcess::execute(xdotool, {"key", "alt+F4"}) == 0;
}

} // namespace korvane::test
