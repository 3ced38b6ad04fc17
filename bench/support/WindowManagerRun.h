#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace korvane::bench {

// openbox on the display of DISPLAY for the life of this object, for benchmarks that measure
// what a user under a window manager sees: the manager reparents each window into a frame of its
// own and maps it there.
class WindowManagerRun {
  public:
    WindowManagerRun() = default;
    WindowManagerRun(const WindowManagerRun&) = delete;
    WindowManagerRun& operator=(const WindowManagerRun&) = delete;
    ~WindowManagerRun() { stop(); }

    // Starts the manager and waits until it runs its start-up command, which it does once it has
    // taken the screen and read its settings: a window mapped before then is never managed.
    // False when openbox is missing or did not start within the time given.
    bool start(int timeoutMs = 30000) {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (openbox.isEmpty() || !m_scratch.isValid()) return false;
        const QString started = m_scratch.filePath(QStringLiteral("started"));
        m_manager.setProcessChannelMode(QProcess::MergedChannels);
        m_manager.setStandardOutputFile(m_scratch.filePath(QStringLiteral("openbox.log")));
        // No session manager: one named by the environment belongs to another desktop.
        m_manager.start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                  QStringLiteral("touch '") + started + u'\''});
        if (!m_manager.waitForStarted(timeoutMs)) return false;
        QDeadlineTimer deadline(timeoutMs);
        while (!QFile::exists(started)) {
            // Waiting on the process also notices at once when it has ended.
            if (m_manager.state() == QProcess::NotRunning || m_manager.waitForFinished(20) ||
                deadline.hasExpired()) {
                stop();
                return false;
            }
        }
        return true;
    }

    void stop() {
        if (m_manager.state() == QProcess::NotRunning) return;
        m_manager.terminate();
        if (!m_manager.waitForFinished(5000)) {
            m_manager.kill();
            m_manager.waitForFinished(5000);
        }
    }

  private:
    QTemporaryDir m_scratch;
    QProcess m_manager;
};

} // namespace korvane::bench
