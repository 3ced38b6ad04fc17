#include "core/ExtractionFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {

// The folder this program extracts into, while it holds it.
struct OwnFolder {
    QString shared; // the shared folder it lies in
    QString path;   // trailing "/"
    int lock = -1;  // the folder, opened and locked for as long as the program holds it
};

std::mutex g_mutex;
OwnFolder g_own;

int openFolder(int at, const QByteArray& name) {
    return ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool lockFolder(int folder, int how) {
    int result = 0;
    while ((result = ::flock(folder, how)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

// Whether the descriptor is a folder of this user's.
bool isOwnFolder(int folder) {
    struct stat info {};
    return ::fstat(folder, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

// Whether the folder at `path` is still the one the descriptor holds (the user may delete it).
bool stillThere(const OwnFolder& own) {
    struct stat atPath {};
    struct stat held {};
    return ::lstat(QFile::encodeName(own.path.chopped(1)).constData(), &atPath) == 0 &&
           ::fstat(own.lock, &held) == 0 && atPath.st_dev == held.st_dev &&
           atPath.st_ino == held.st_ino;
}

// Removes the folder `name` in the folder `at` and everything in it, following no link. What is
// already gone counts as removed: the program's discard thread may take a file away while the
// folder is read, and the folder must go all the same.
void removeTree(int at, const QByteArray& name) {
    const int folder = openFolder(at, name);
    DIR* const entries = folder < 0 ? nullptr : ::fdopendir(folder);
    if (entries == nullptr && folder >= 0) ::close(folder);
    if (entries != nullptr) {
        while (const dirent* entry = ::readdir(entries)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            if (entry->d_type == DT_DIR ||
                (::unlinkat(folder, entry->d_name, 0) != 0 && errno == EISDIR))
                removeTree(folder, entry->d_name);
        }
        ::closedir(entries); // closes `folder`
    }
    ::unlinkat(at, name.constData(), AT_REMOVEDIR);
}

void letGo(OwnFolder& own) {
    if (own.lock >= 0) ::close(own.lock);
    own = OwnFolder();
}

// The name of a program's folder: its process number, with a count when a folder of that
// number is held by a program of another process namespace that shares the folder.
QString folderName(int attempt) {
    const QString process = QString::number(qint64(::getpid()));
    return attempt == 0 ? process : process + u'-' + QString::number(attempt);
}

// Removes the programs' folders in `shared` that no running program holds; `sharedFolder` is
// locked, so that no program makes or takes one meanwhile. This program's own name is left: a
// folder of that name is either its own or one left by a program that had its number and is gone,
// and the program takes it over.
void removeFoldersOfProgramsGone(int sharedFolder, const QString& shared) {
    static const QRegularExpression programFolder(QStringLiteral("^[0-9]+(-[0-9]+)?$"));
    const QString ownName = folderName(0);
    const QStringList names =
        QDir(shared).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (name == ownName || !programFolder.match(name).hasMatch()) continue;
        const int folder = openFolder(sharedFolder, QFile::encodeName(name));
        if (folder < 0) continue;
        if (isOwnFolder(folder) && lockFolder(folder, LOCK_EX | LOCK_NB))
            removeTree(sharedFolder, QFile::encodeName(name));
        ::close(folder);
    }
}

// Makes or takes this program's folder in `shared`; the mutex is held.
QString makeOwnFolder(const QString& shared) {
    const int sharedFolder = openFolder(AT_FDCWD, QFile::encodeName(shared.chopped(1)));
    if (sharedFolder < 0) return {};
    if (!lockFolder(sharedFolder, LOCK_EX)) {
        ::close(sharedFolder);
        return {};
    }
    removeFoldersOfProgramsGone(sharedFolder, shared);
    for (int attempt = 0; attempt < 100 && g_own.lock < 0; ++attempt) {
        const QByteArray name = QFile::encodeName(folderName(attempt));
        if (::mkdirat(sharedFolder, name.constData(), 0700) != 0 && errno != EEXIST) break;
        const int folder = openFolder(sharedFolder, name);
        if (folder < 0) continue;
        // A folder held by a running program is that program's.
        if (!isOwnFolder(folder) || !lockFolder(folder, LOCK_EX | LOCK_NB) ||
            ::fchmod(folder, 0700) != 0) {
            ::close(folder);
            continue;
        }
        g_own = OwnFolder{shared, shared + QFile::decodeName(name) + u'/', folder};
    }
    ::close(sharedFolder); // lets the shared folder go
    return g_own.path;
}

// The shared folder, created when missing; empty when refused.
QString ensureShared() {
    const QString folder = ExtractionFolder::sharedPath();
    const QByteArray native = QFile::encodeName(folder.chopped(1));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) ||
            ::lstat(native.constData(), &info) != 0)
            return {};
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return {};
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0) return {};
    return folder;
}

// ensure() with the mutex held.
QString ensureLocked() {
    const QString shared = ensureShared();
    if (shared.isEmpty()) return {};
    if (g_own.lock >= 0 && g_own.shared == shared && stillThere(g_own)) return g_own.path;
    letGo(g_own);
    return makeOwnFolder(shared);
}

} // namespace

QString ExtractionFolder::sharedPath() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("Korvane")) + u'/';
    return QDir(QDir::tempPath()).filePath(QStringLiteral("Korvane-%1").arg(::getuid())) + u'/';
}

QString ExtractionFolder::path() {
    const QString shared = sharedPath();
    const std::lock_guard lock(g_mutex);
    if (g_own.lock >= 0 && g_own.shared == shared) return g_own.path;
    return shared + folderName(0) + u'/';
}

QString ExtractionFolder::ensure() {
    const std::lock_guard lock(g_mutex);
    return ensureLocked();
}

void ExtractionFolder::deleteAllFiles() {
    const std::lock_guard lock(g_mutex);
    if (ensureLocked().isEmpty()) return;
    // The folder goes while it is still held, so that no other program takes it meanwhile.
    removeTree(AT_FDCWD, QFile::encodeName(g_own.path.chopped(1)));
    letGo(g_own);
}

} // namespace korvane
