#include "services/FileCopyJob.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace korvane {

namespace {
constexpr qint64 kBlockBytes = 1 << 20;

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
    if (!isInside(QFileInfo(destinationInfo.path()).canonicalFilePath(), canonicalTarget) ||
        destinationInfo.isSymLink() || destinationInfo.isDir())
        return fail(QStringLiteral("The file cannot be written: ") + destination);
    if (destinationInfo.exists() && !m_replace) {
        m_copied += item.size;
        return true;
    }
    QFile in(item.source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The file cannot be read: ") + item.source);
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("The file cannot be written: ") + destination);
    QByteArray block;
    while (!in.atEnd()) {
        if (m_cancelled) {
            out.cancelWriting();
            return false;
        }
        block = in.read(kBlockBytes);
        if (block.isEmpty() && in.error() != QFileDevice::NoError) break;
        if (out.write(block) != block.size()) break;
        m_copied += block.size();
    }
    if (in.error() != QFileDevice::NoError || !out.commit())
        return fail(QStringLiteral("The file cannot be copied: ") + item.source);
    QFile::setPermissions(destination, in.permissions() | QFileDevice::WriteOwner);
    return true;
}

} // namespace korvane
