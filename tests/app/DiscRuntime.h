#pragma once

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <unistd.h>

namespace korvane::test {

// The runtime as a user has it on a disc: its executable beside the archive, so that the runtime's
// folder is the disc's. False when it could not be put there.
inline bool placeRuntime(const QString& discFolder) {
    const QString runtime = discFolder + "/korvane";
    return ::link(KORVANE_EXECUTABLE, QFile::encodeName(runtime).constData()) == 0 ||
           QFile::copy(KORVANE_EXECUTABLE, runtime);
}

// A program of the desktop the tests drive the runtime with (xdotool); "" with a failure that
// names it when it is missing.
inline QString desktopTool(const char* name) {
    const QString path = QStandardPaths::findExecutable(name);
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: run scripts/setup";
    return path;
}

} // namespace korvane::test
