#include "core/ExtractionFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

QString ExtractionFolder::path() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("Korvane")) + u'/';
    return QDir(QDir::tempPath()).filePath(QStringLiteral("Korvane-%1").arg(getuid())) + u'/';
}

QString ExtractionFolder::ensure() {
    const QString folder = path();
    const QByteArray native = QFile::encodeName(folder.chopped(1));
    struct stat info {};
    if (lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT || (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) ||
            lstat(native.constData(), &info) != 0)
            return {};
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid()) return {};
    if ((info.st_mode & 0077) != 0 && chmod(native.constData(), 0700) != 0) return {};
    return folder;
}

void ExtractionFolder::deleteAllFiles() {
    const QString folder = ensure();
    if (folder.isEmpty()) return;
    QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        dir.remove(name);
}

} // namespace korvane
