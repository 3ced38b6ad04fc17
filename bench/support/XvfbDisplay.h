#pragma once

#include <QByteArray>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace korvane::bench {

// An X display for benchmarks that draw on a real one: KORVANE_BENCH_DISPLAY when it names one,
// else an Xvfb of 1280x800x24 on a display number the server picks, ended with this object. Sets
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
        // The server picks a display number no other server holds and writes it to a pipe
        // (-displayfd), so that benchmarks started side by side never draw on one display, as
        // they could when each took a number that looked free a moment before.
        int fds[2];
        if (pipe(fds) != 0) return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const QByteArray fd = QByteArray::number(fds[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fd.constData(), "-screen", "0",
                              "1280x800x24", "-nolisten",  "tcp",          nullptr};
        const bool spawned = posix_spawnp(&m_server, "Xvfb", nullptr, nullptr,
                                          const_cast<char**>(argv), environ) == 0;
        close(fds[1]);
        if (!spawned) m_server = 0;
        QByteArray number;
        // The server says its number once it accepts clients; a loaded machine may take long.
        pollfd ready{fds[0], POLLIN, 0};
        while (spawned && !number.endsWith('\n') && poll(&ready, 1, 60000) > 0) {
            char chunk[16];
            const ssize_t got = read(fds[0], chunk, sizeof chunk);
            if (got <= 0) break;
            number.append(chunk, got);
        }
        close(fds[0]);
        if (number.trimmed().isEmpty()) {
            stop();
            return false;
        }
        qputenv("DISPLAY", ':' + number.trimmed());
        return true;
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
