#include "services/FileCopyJob.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace {
constexpr qint64 kBlockBytes = 8 << 20;

// Whether path is the folder root or lies under it (both canonical).
bool isInside(const QString& path, const QString& root) {
    if (path == root) return true;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.startsWith(prefix);
}
} // namespace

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
    const QFileInfo source(m_source);
    if (!source.exists() || source.isSymLink())
        return fail(QStringLiteral("The source cannot be found: ") + m_source);
    const QString name = source.fileName();
    if (!source.isDir()) {
        if (m_contentsOnly) return fail(QStringLiteral("The source is no folder: ") + m_source);
        m_items.push_back(Item{m_source, name, false, source.size()});
        m_total = source.size();
        return true;
    }
    // A folder copied as an item needs a name of its own inside the target.
    if (!m_contentsOnly && name.isEmpty())
        return fail(QStringLiteral("The source has no name: ") + m_source);
    const QString prefix = m_contentsOnly ? QString() : name + u'/';
    if (!m_contentsOnly) m_items.push_back(Item{m_source, name, true, 0});
    const QDir root(m_source);
    QDirIterator it(m_source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) continue;
        const QString relative = prefix + root.relativeFilePath(path);
        if (info.isDir())
            m_items.push_back(Item{path, relative, true, 0});
        else if (info.isFile()) {
            m_items.push_back(Item{path, relative, false, info.size()});
            m_total += info.size();
        }
    }
    return true;
}

QStringList FileCopyJob::existingDestinations() const {
    QStringList existing;
    for (const Item& item : m_items) {
        if (!item.folder && QFileInfo::exists(m_target + u'/' + item.relative))
            existing << item.relative;
    }
    return existing;
}

FileCopyJob::Outcome FileCopyJob::run() {
    m_copied = 0;
    m_checkedFolder.clear();
    if (!m_error.isEmpty()) return Outcome::Failed;
    if (!QDir().mkpath(m_target)) {
        fail(QStringLiteral("The target folder cannot be made: ") + m_target);
        return Outcome::Failed;
    }
    const QString canonicalTarget = QFileInfo(m_target).canonicalFilePath();
    for (const Item& item : m_items) {
        if (m_cancelled) return Outcome::Cancelled;
        const QString destination = m_target + u'/' + item.relative;
        if (item.folder) {
            if (!QDir().mkpath(destination) ||
                !isInside(QFileInfo(destination).canonicalFilePath(), canonicalTarget)) {
                fail(QStringLiteral("The folder cannot be made: ") + destination);
                return Outcome::Failed;
            }
            continue;
        }
        if (!copyFile(item, canonicalTarget))
            return m_cancelled ? Outcome::Cancelled : Outcome::Failed;
    }
    return m_cancelled ? Outcome::Cancelled : Outcome::Completed;
}

bool FileCopyJob::copyFile(const Item& item, const QString& canonicalTarget) {
    const QString destination = m_target + u'/' + item.relative;
    const QFileInfo destinationInfo(destination);
    const QString folder = destinationInfo.path();
    // Files of one folder follow one another, so its resolved path is looked up once.
    if (folder != m_checkedFolder) {
        if (!isInside(QFileInfo(folder).canonicalFilePath(), canonicalTarget))
            return fail(QStringLiteral("The file cannot be written: ") + destination);
        m_checkedFolder = folder;
    }
    if (destinationInfo.isSymLink() || destinationInfo.isDir())
        return fail(QStringLiteral("The file cannot be written: ") + destination);
    if (destinationInfo.exists() && !m_replace) {
        m_copied += item.size;
        return true;
    }
    QFile in(item.source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The file cannot be read: ") + item.source);
    // The copy goes to a new temporary file beside the destination, which takes the
    // destination's name only once it is complete: a failed or cancelled copy leaves no
    // half-written file, and a file already there stays whole until it is replaced at once.
    QByteArray temporary = QFile::encodeName(folder + QStringLiteral("/.korvane-copy-XXXXXX"));
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) return fail(QStringLiteral("The file cannot be written: ") + destination);
    const BlockCopy copied = copyBlocks(in.handle(), out);
    // The copy keeps the source's permissions, and its owner may always read and write it.
    struct stat source {};
    if (copied == BlockCopy::Done && ::fstat(in.handle(), &source) == 0)
        ::fchmod(out, (source.st_mode & 0777) | S_IRUSR | S_IWUSR);
    const bool written = ::close(out) == 0 && copied == BlockCopy::Done;
    // Renaming over an existing file replaces it in one step.
    if (!written || ::rename(temporary.constData(), QFile::encodeName(destination).constData())) {
        ::unlink(temporary.constData());
        if (copied == BlockCopy::Cancelled) return false;
        return fail(QStringLiteral("The file cannot be copied: ") + item.source);
    }
    return true;
}

FileCopyJob::BlockCopy FileCopyJob::copyBlocks(int from, int to) {
    // The kernel copies between the two files without passing the bytes through this process;
    // where it cannot (another kind of file system, an old kernel), plain reads and writes do.
    bool inKernel = true;
    std::vector<char> buffer;
    for (;;) {
        if (m_cancelled) return BlockCopy::Cancelled;
        ssize_t moved = 0;
        if (inKernel) {
            moved = ::copy_file_range(from, nullptr, to, nullptr, kBlockBytes, 0);
            if (moved < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                              errno == EOPNOTSUPP || errno == EPERM)) {
                inKernel = false;
                continue;
            }
        } else {
            if (buffer.empty()) buffer.resize(size_t(kBlockBytes));
            moved = ::read(from, buffer.data(), buffer.size());
            for (ssize_t written = 0; moved > 0 && written < moved;) {
                const ssize_t part = ::write(to, buffer.data() + written, size_t(moved - written));
                if (part < 0 && errno == EINTR) continue;
                if (part <= 0) return BlockCopy::Failed;
                written += part;
            }
        }
        if (moved < 0 && errno == EINTR) continue;
        if (moved < 0) return BlockCopy::Failed;
        if (moved == 0) return BlockCopy::Done;
        m_copied += moved;
    }
}

} // namespace korvane
