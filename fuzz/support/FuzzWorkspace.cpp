/*
 * Gives the fuzz process one folder tree to work in. The first instance() call builds it and
 * points the environment and PathResolver into it, so it must come before code that looks those
 * places up.
 */
#include "FuzzWorkspace.h"

#include "core/ExtractionFolder.h"
#include "core/PathResolver.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace korvane::fuzz {

FuzzWorkspace& FuzzWorkspace::instance() {
    static FuzzWorkspace workspace;
    return workspace;
}

FuzzWorkspace::FuzzWorkspace() {
    if (!m_dir.isValid()) std::abort();
    const QDir root(m_dir.path());
    for (const char* sub : {"runtime", "config", "app", "app/Data"})
        root.mkpath(QString::fromLatin1(sub));
    // XDG wants a runtime directory that its owner alone can enter (0700).
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    PathResolver::setApplicationFolder(root.filePath(QStringLiteral("app")));
}

// A subfolder in the name must already exist, as "app/Data" does from the constructor. Truncating
// leaves no tail of a longer earlier input.
QString FuzzWorkspace::writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = QDir(m_dir.path()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort(); // the workspace itself failing is no finding of a reader
    // The file closes on return, so its bytes are flushed before a reader opens the path.
    return path;
}

QString FuzzWorkspace::writeFile(const QString& name, const uint8_t* data, size_t size) const {
    return writeFile(name, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

void FuzzWorkspace::clearExtractions() const {
    ExtractionFolder::deleteAllFiles();
}

} // namespace korvane::fuzz
