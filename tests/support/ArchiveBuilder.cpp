/*
 * Writes test archives and redirects the runtime folder. Each member is staged on disk and added
 * from there; the header is updated after the last member and before the archive closes. The
 * scoped object swaps XDG_RUNTIME_DIR when made and restores it when destroyed.
 */
#include "support/ArchiveBuilder.h"

#include "core/ExtractionFolder.h"
#include "storage/ArchiveFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace korvane::test {

bool buildArchive(const QString& archivePath, const Members& members) {
    ArchiveFile archive;
    archive.setFileName(archivePath);
    if (!archive.CreateArchive()) return false;
    for (const auto& [name, bytes] : members) {
        TempFolder stage;
        if (!archive.AddFile(stage.write(name, bytes))) return false;
    }
    const bool ok = archive.UpdateHeader();
    archive.CloseArchive();
    return ok;
}

ScopedRuntimeDir::ScopedRuntimeDir()
    : m_previous(qgetenv("XDG_RUNTIME_DIR")),
      m_hadPrevious(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    QTemporaryDir dir;
    // The local QTemporaryDir would otherwise delete the folder as the constructor returns; the
    // destructor removes it instead.
    dir.setAutoRemove(false);
    m_dir = dir.path();
    QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir));
}

ScopedRuntimeDir::~ScopedRuntimeDir() {
    QDir(m_dir).removeRecursively();
    // Unset and empty both read back as empty bytes, so the flag decides between restoring and
    // unsetting.
    if (m_hadPrevious)
        qputenv("XDG_RUNTIME_DIR", m_previous);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

QString ScopedRuntimeDir::extractionFolder() const {
    return ExtractionFolder::path();
}

} // namespace korvane::test
