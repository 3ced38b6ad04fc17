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

bool threadsNamed(const QByteArray& name, bool some, int withinMs, qint64 processId) {
    QElapsedTimer waited;
    waited.start();
    const QString tasks = processId == 0 ? QStringLiteral("/proc/self/task/")
                                         : QStringLiteral("/proc/%1/task/").arg(processId);
    for (;;) {
        bool found = false;
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            found = found || readFile(tasks + task + QStringLiteral("/comm")).trimmed() == name;
        if (found == some || waited.elapsed() >= withinMs) return found;
        QThread::msleep(5);
    }
}

} // namespace korvane::test
