#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace korvane::bench {

// An X display for benchmarks that draw on a real one: KORVANE_BENCH_DISPLAY when it names one,
// else an Xvfb of 1280x800x24 on the first free display number, ended with this object. Sets
// DISPLAY.
class XvfbDisplay {
  public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay() { stop(); }

    bool start() {
        if (const QByteArray display = qgetenv("KORVANE_BENCH_DISPLAY"); !display.isEmpty()) {
            qputenv("DISPLAY", display);
            return true;
        }
        for (int number = 90; number < 140; ++number) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
            const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
            if (QFileInfo::exists(socket) || QFileInfo::exists(lock)) continue;
            const QByteArray display = ':' + QByteArray::number(number);
            const char* argv[] = {"Xvfb",        display.constData(), "-screen", "0",
                                  "1280x800x24", "-nolisten",         "tcp",     nullptr};
            if (posix_spawnp(&m_server, "Xvfb", nullptr, nullptr, const_cast<char**>(argv),
                             environ) != 0)
                return false;
            for (int wait = 0; wait < 100 && !QFileInfo::exists(socket); ++wait)
                QThread::msleep(50);
            if (!QFileInfo::exists(socket)) return false;
            qputenv("DISPLAY", display);
            return true;
        }
        return false;
    }

    // As start, and Qt is told to draw on that display; says so on the error stream when there
    // is no display to draw on.
    bool startForQt() {
        if (!start()) {
            std::fprintf(stderr, "No X display: Xvfb could not be started\n");
            return false;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }

    // The X server's process id; 0 when the display is not one this object started.
    pid_t serverPid() const { return m_server; }

    void stop() {
        if (m_server <= 0) return;
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
        m_server = 0;
    }

  private:
    pid_t m_server = 0;
};

} // namespace korvane::bench
