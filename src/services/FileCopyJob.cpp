#include "services/FileCopyJob.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {
constexpr qint64 kBlockBytes = 8 << 20;
// Tries at a free temporary name before giving up.
constexpr int kNameTries = 32;

// Owns one open file descriptor.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset(other.m_fd);
        other.m_fd = -1;
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    int release() { return std::exchange(m_fd, -1); }
    // Closes now and tells whether every write reached the file.
    bool close() { return ::close(release()) == 0; }

  private:
    int m_fd;
};

// The name a copy has while it is written or just before it takes its own: hidden, random.
struct TemporaryName {
    char text[32] = {};
    bool none() const { return text[0] == '\0'; }
    const char* next() {
        std::snprintf(text, sizeof text, ".korvane-copy-%08x",
                      QRandomGenerator::global()->generate());
        return text;
    }
};

QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    if (folder.isEmpty()) return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The mask the process applies to the mode of every file it makes; 0777 (so every mode is set
// again after creation) when it cannot be read.
unsigned readFileMask() {
    Descriptor status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (!status) return 0777;
    char text[4096];
    const ssize_t length = ::read(status.get(), text, sizeof text - 1);
    if (length <= 0) return 0777;
    text[length] = '\0';
    const char* line = std::strstr(text, "\nUmask:");
    if (!line) return 0777;
    char* end = nullptr;
    const unsigned long mask = std::strtoul(line + 7, &end, 8);
    return end == line + 7 || mask > 0777 ? 0777 : unsigned(mask);
}

// Makes the file a copy is written to in the folder: an unnamed file when the file system has
// them (none is left behind whatever happens), else a new file under a temporary name.
int createOutput(int folder, mode_t mode, bool& anonymous, TemporaryName& temporary) {
    if (anonymous) {
        const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        anonymous = false; // this file system has none; the rest of the run names its files
    }
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const int fd =
            ::openat(folder, temporary.next(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Gives an unnamed file (its number in the folder of open files) a temporary name in the folder.
bool linkTemporary(int openFiles, const char* unnamed, int folder, TemporaryName& temporary) {
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        if (::linkat(openFiles, unnamed, folder, temporary.next(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) break;
    }
    temporary = TemporaryName{};
    return false;
}
} // namespace

struct FileCopyJob::Folder {
    QByteArray source;   // source path
    QByteArray relative; // destination relative to the target
    Descriptor sourceFd;
    Descriptor destinationFd;
    bool fresh = false; // made by this run, so none of its files exists yet
};

FileCopyJob::FileCopyJob(const QString& source, const QString& targetFolder, bool contentsOnly)
    : m_source(QDir::cleanPath(source)), m_target(QDir::cleanPath(targetFolder)),
      m_contentsOnly(contentsOnly) {}

bool FileCopyJob::fail(const QString& message) {
    if (m_error.isEmpty()) m_error = message;
    return false;
}

QString FileCopyJob::destination() const {
    if (m_contentsOnly) return m_target;
    return m_target + u'/' + QFileInfo(m_source).fileName();
}

int FileCopyJob::fileCount() const {
    int count = 0;
    for (const Item& item : m_items)
        count += item.folder ? 0 : 1;
    return count;
}

bool FileCopyJob::plan() {
    m_items.clear();
    m_total = 0;
    if (m_target.isEmpty()) return fail(QStringLiteral("No target folder."));
    const QByteArray source = QFile::encodeName(m_source);
    struct stat info {};
    if (source.isEmpty() || ::lstat(source.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return fail(QStringLiteral("The source cannot be found: ") + m_source);
    const QByteArray name = QFile::encodeName(QFileInfo(m_source).fileName());
    if (!S_ISDIR(info.st_mode)) {
        if (m_contentsOnly) return fail(QStringLiteral("The source is no folder: ") + m_source);
        if (!S_ISREG(info.st_mode))
            return fail(QStringLiteral("The source cannot be read: ") + m_source);
        m_items.push_back(Item{QFile::encodeName(QFileInfo(m_source).absolutePath()), {}, true, 0});
        m_items.push_back(Item{name, {}, false, info.st_size});
        m_total = info.st_size;
        return true;
    }
    // A folder copied as an item needs a name of its own inside the target.
    if (!m_contentsOnly && name.isEmpty())
        return fail(QStringLiteral("The source has no name: ") + m_source);
    return planFolders(source, m_contentsOnly ? QByteArray() : name);
}

bool FileCopyJob::planFolders(const QByteArray& root, const QByteArray& relative) {
    struct Pending {
        QByteArray source, relative;
    };
    std::vector<Pending> pending{{root, relative}};
    while (!pending.empty()) {
        const Pending folder = std::move(pending.back());
        pending.pop_back();
        // Links met inside the source are left out, also one that replaced a folder just now.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (m_items.empty() ? 0 : O_NOFOLLOW);
        const int fd = ::open(folder.source.constData(), flags);
        DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!listing) {
            if (fd >= 0) ::close(fd);
            return fail(QStringLiteral("The folder cannot be read: ") +
                        QFile::decodeName(folder.source));
        }
        m_items.push_back(Item{folder.source, folder.relative, true, 0});
        std::vector<QByteArray> subfolders;
        while (const dirent* entry = ::readdir(listing)) {
            const char* name = entry->d_name;
            if (!std::strcmp(name, ".") || !std::strcmp(name, "..") || entry->d_type == DT_LNK)
                continue;
            if (entry->d_type == DT_DIR) {
                subfolders.emplace_back(name);
                continue;
            }
            struct stat info {};
            if (::fstatat(::dirfd(listing), name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(info.st_mode)) {
                subfolders.emplace_back(name);
            } else if (S_ISREG(info.st_mode)) {
                m_items.push_back(Item{QByteArray(name), {}, false, info.st_size});
                m_total += info.st_size;
            }
        }
        ::closedir(listing);
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            pending.push_back({joined(folder.source, *it), joined(folder.relative, *it)});
    }
    return true;
}

QStringList FileCopyJob::existingDestinations() const {
    QStringList existing;
    QByteArray folder;
    for (const Item& item : m_items) {
        if (item.folder) {
            folder = item.relative;
            continue;
        }
        const QString relative = QFile::decodeName(joined(folder, item.path));
        if (QFileInfo::exists(m_target + u'/' + relative)) existing << relative;
    }
    return existing;
}

FileCopyJob::Outcome FileCopyJob::run() {
    m_copied = 0;
    if (!m_error.isEmpty()) return Outcome::Failed;
    Descriptor target;
    if (QDir().mkpath(m_target))
        target.reset(
            ::open(QFile::encodeName(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!target) {
        fail(QStringLiteral("The target folder cannot be made: ") + m_target);
        return Outcome::Failed;
    }
    m_umask = readFileMask();
    // An unnamed file is linked in through its entry in the process's folder of open files,
    // opened once so that each link looks up one name only.
    const Descriptor openFiles(::open("/proc/self/fd", O_PATH | O_DIRECTORY | O_CLOEXEC));
    m_openFiles = openFiles.get();
    m_anonymous = bool(openFiles);
    Folder folder;
    for (const Item& item : m_items) {
        if (m_cancelled) return Outcome::Cancelled;
        const bool done =
            item.folder ? openFolder(item, target.get(), folder) : copyFile(item, folder);
        if (!done) return m_cancelled ? Outcome::Cancelled : Outcome::Failed;
    }
    return m_cancelled ? Outcome::Cancelled : Outcome::Completed;
}

bool FileCopyJob::openFolder(const Item& item, int targetFd, Folder& folder) {
    const bool first = &item == &m_items.front();
    folder.source = item.path;
    folder.relative = item.relative;
    folder.sourceFd.reset(::open(item.path.constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC | (first ? 0 : O_NOFOLLOW)));
    if (!folder.sourceFd)
        return fail(QStringLiteral("The folder cannot be read: ") + QFile::decodeName(item.path));
    // The destination is reached one name at a time from the target and never through a link,
    // so nothing is written outside the target even when a link inside it leads elsewhere.
    folder.fresh = false;
    folder.destinationFd.reset(::openat(targetFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const QByteArray& name : item.relative.split('/')) {
        if (name.isEmpty()) continue;
        folder.fresh = ::mkdirat(folder.destinationFd.get(), name.constData(), 0777) == 0;
        folder.destinationFd.reset(::openat(folder.destinationFd.get(), name.constData(),
                                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.destinationFd) break;
    }
    if (!folder.destinationFd)
        return fail(QStringLiteral("The folder cannot be made: ") + m_target + u'/' +
                    QFile::decodeName(item.relative));
    return true;
}

bool FileCopyJob::copyFile(const Item& item, const Folder& folder) {
    const char* name = item.path.constData();
    const int there = folder.destinationFd.get();
    const auto failWith = [&](const char* what, bool source) {
        const QByteArray path =
            source ? joined(folder.source, item.path)
                   : joined(QFile::encodeName(m_target), joined(folder.relative, item.path));
        return fail(QString::fromLatin1(what) + QFile::decodeName(path));
    };
    // A folder made by this run holds only what the run put there, so nothing in it is looked up.
    bool exists = false;
    if (!folder.fresh) {
        struct stat info {};
        if (::fstatat(there, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(info.st_mode) || S_ISDIR(info.st_mode))
                return failWith("The file cannot be written: ", false);
            if (!m_replace) {
                m_copied += item.size;
                return true;
            }
            exists = true;
        } else if (errno != ENOENT) {
            return failWith("The file cannot be written: ", false);
        }
    }
    // The source is opened once, never through a link and never waiting on a pipe put in the
    // place of a file, and what it is comes from the open file itself.
    Descriptor in(
        ::openat(folder.sourceFd.get(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat source {};
    if (!in || ::fstat(in.get(), &source) != 0 || !S_ISREG(source.st_mode))
        return failWith("The file cannot be read: ", true);
    // The copy keeps the source's permissions, and its owner may always read and write it.
    const mode_t mode = (source.st_mode & 0777) | S_IRUSR | S_IWUSR;

    // The copy is written to a file without a name or with a temporary one, and takes the
    // destination's name only once it is complete: a failed or cancelled copy leaves no
    // half-written file, and a file already there stays whole until it is replaced at once.
    TemporaryName temporary;
    Descriptor out(createOutput(there, mode, m_anonymous, temporary));
    if (!out) return failWith("The file cannot be written: ", false);
    const BlockCopy copied = copyBlocks(in.get(), out.get(), source.st_size);
    bool written = copied == BlockCopy::Done;
    // The process's mask takes bits away when a file is made; they are set again only then.
    if (written && (mode & ~m_umask) != mode) written = ::fchmod(out.get(), mode) == 0;
    if (written && temporary.none()) {
        char unnamed[16];
        std::snprintf(unnamed, sizeof unnamed, "%d", out.get());
        if (!exists) {
            if (::linkat(m_openFiles, unnamed, there, name, AT_SYMLINK_FOLLOW) == 0) {
                if (out.close()) return true;
                ::unlinkat(there, name, 0);
                return failWith("The file cannot be copied: ", true);
            }
            // A file that appeared there meanwhile is kept when files are not replaced.
            written = errno == EEXIST;
            if (written && !m_replace) return true;
        }
        // Renaming over an existing file replaces it in one step, so the copy gets a temporary
        // name first.
        written = written && linkTemporary(m_openFiles, unnamed, there, temporary);
    }
    written = out.close() && written;
    if (written && ::renameat(there, temporary.text, there, name) == 0) return true;
    if (!temporary.none()) ::unlinkat(there, temporary.text, 0);
    if (copied == BlockCopy::Cancelled) return false;
    return failWith("The file cannot be copied: ", true);
}

FileCopyJob::BlockCopy FileCopyJob::copyBlocks(int from, int to, qint64 size) {
    // The kernel copies between the two files without passing the bytes through this process;
    // where it cannot (another kind of file system, an old kernel), plain reads and writes do.
    bool inKernel = true;
    std::vector<char> buffer;
    for (qint64 left = size; left > 0;) {
        if (m_cancelled) return BlockCopy::Cancelled;
        const size_t block = size_t(std::min(left, kBlockBytes));
        ssize_t moved = 0;
        if (inKernel) {
            moved = ::copy_file_range(from, nullptr, to, nullptr, block, 0);
            if (moved < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                              errno == EOPNOTSUPP || errno == EPERM)) {
                inKernel = false;
                continue;
            }
        } else {
            if (buffer.empty()) buffer.resize(size_t(kBlockBytes));
            moved = ::read(from, buffer.data(), block);
            for (ssize_t written = 0; moved > 0 && written < moved;) {
                const ssize_t part = ::write(to, buffer.data() + written, size_t(moved - written));
                if (part < 0 && errno == EINTR) continue;
                if (part <= 0) return BlockCopy::Failed;
                written += part;
            }
        }
        if (moved < 0 && errno == EINTR) continue;
        if (moved < 0) return BlockCopy::Failed;
        if (moved == 0) break; // the source ended sooner than it said
        left -= moved;
        m_copied += moved;
    }
    return BlockCopy::Done;
}

} // namespace korvane
