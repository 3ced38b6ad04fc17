/*
 * Writes and reads whole files for tests and counts a process's threads by name from /proc.
 * threadsNamed() polls threadsNamedNow(), which reads each thread's comm file through readFile().
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace korvane::test {

TempFolder::TempFolder() = default;

QString TempFolder::write(const QString& name, const QByteArray& bytes) const {
    const QString target = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
    return target;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

int threadsNamedNow(const QByteArray& name, qint64 processId) {
    const QString tasks = processId == 0 ? QStringLiteral("/proc/self/task/")
                                         : QStringLiteral("/proc/%1/task/").arg(processId);
    int named = 0;
    // A thread that ends between the listing and the read gives empty bytes, and so does not count
    // towards a name that isn't empty.
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        named += readFile(tasks + task + QStringLiteral("/comm")).trimmed() == name ? 1 : 0;
    return named;
}

bool threadsNamed(const QByteArray& name, bool some, int withinMs, qint64 processId) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const bool found = threadsNamedNow(name, processId) > 0;
        // The result is what the last look found, not whether the wait succeeded: with `some`
        // false, false is the hoped-for answer. A withinMs of 0 looks just once.
        if (found == some || waited.elapsed() >= withinMs) return found;
        QThread::msleep(5);
    }
}

} // namespace korvane::test
