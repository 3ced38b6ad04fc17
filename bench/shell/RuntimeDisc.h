#pragma once

// A disc folder as a user has it: the runtime executable beside a project's "Korvane.dat" and
// "Data" folder, in a temporary folder of its own, and the runtime started from there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace korvane::bench {

class RuntimeDisc {
  public:
    // Copies the project's archive and data files, the runtime and the files to lie beside it
    // (a module, for example) into the disc folder; false when a copy failed.
    bool make(const QString& project, const QString& runtime, const QStringList& beside = {}) {
        if (!m_folder.isValid()) return false;
        const QDir from(project);
        const QDir to(m_folder.path());
        if (!copy(from.filePath("Korvane.dat"), to.filePath("Korvane.dat"))) return false;
        if (!to.mkpath("Data")) return false;
        const QDir data(from.filePath("Data"));
        for (const QString& name : data.entryList(QDir::Files))
            if (!copy(data.filePath(name), to.filePath("Data/" + name))) return false;
        if (!copy(runtime, to.filePath("korvane"))) return false;
        for (const QString& file : beside)
            if (!copy(file, to.filePath(QFileInfo(file).fileName()))) return false;
        return true;
    }

    QString path() const { return m_folder.path(); }

    // Starts the runtime of the disc as a user does, with the environment of this process; the
    // child's process id, or 0 when it could not be started.
    pid_t start() const {
        const QByteArray program = QFile::encodeName(QDir(path()).filePath("korvane"));
        const char* argv[] = {program.constData(), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program.constData(), nullptr, nullptr, const_cast<char**>(argv),
                        environ) != 0)
            return 0;
        return child;
    }

  private:
    static bool copy(const QString& source, const QString& target) {
        return QFile::copy(source, target) &&
               QFile::setPermissions(target, QFile::permissions(source));
    }

    QTemporaryDir m_folder;
};

} // namespace korvane::bench
