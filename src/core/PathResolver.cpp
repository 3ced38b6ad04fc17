/*
 * Turns project path texts into native ones and keeps the application folder. resolve walks a path
 * from left to right and lists a folder only when a component is not found as spelled. The
 * application folder is worked out on first request unless one was set, and a mutex guards it.
 */
#include "core/PathResolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <atomic>

namespace korvane {

namespace {

struct AppFolderState {
    QMutex mutex;
    QString folder;
};

AppFolderState& appFolderState() {
    static AppFolderState s;
    return s;
}

bool endsWithSeparator(const QString& text) {
    return text.endsWith(u'/') || text.endsWith(u'\\');
}

QString executableFolder() {
    // applicationDirPath needs an application object; before there is one, the executable is found
    // through /proc, and failing that the current folder is used.
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.canonicalFilePath().isEmpty() ? QDir::currentPath() : self.canonicalPath();
}

std::atomic<int> g_folderListings{0};

// Finds the entry of `folder` whose name equals `name` without regard to case. An exact match
// is preferred by the caller before this is asked.
QString matchIgnoringCase(const QString& folder, const QString& name) {
    // An empty folder is the start of a relative path, so the current folder is listed.
    const QStringList entries =
        PathResolver::listFolder(folder.isEmpty() ? QStringLiteral(".") : folder);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return {};
}

} // namespace

QString PathResolver::resolve(QStringView projectPath) {
    QString text = projectPath.toString();
    text.replace(u'\\', u'/');

    // A drive prefix names the root of this file system.
    if (text.size() >= 2 && text.at(1) == u':' && text.at(0).isLetter()) {
        // "C:\Data" becomes "/Data", and so does "C:Data", which has no separator after the colon.
        text.remove(0, 2);
        if (!text.startsWith(u'/')) text.prepend(u'/');
    }

    const bool absolute = text.startsWith(u'/');
    const bool trailing = text.size() > 1 && text.endsWith(u'/');
    const QStringList parts = text.split(u'/', Qt::SkipEmptyParts);

    QString result = absolute ? QStringLiteral("/") : QString();
    // Once a component matches nothing, nothing below it can be found either, so the rest is
    // copied without further look-ups.
    bool stillExisting = true;
    for (const QString& part : parts) {
        QString component = part;
        if (stillExisting && part != u"." && part != u"..") {
            const QString candidate = result + part;
            // For "/Data/A.txt" where the disc has "/data/a.txt", the listing of "/" gives "data",
            // so the next component is looked up as "/data/A.txt" and then found as "a.txt".
            if (!QFileInfo::exists(candidate)) {
                const QString found = matchIgnoringCase(result, part);
                if (found.isEmpty())
                    stillExisting = false;
                else
                    component = found;
            }
        }
        result += component;
        result += u'/';
    }
    // The loop puts "/" after every component; the last one goes unless the text had it. The size
    // test spares the root.
    if (result.size() > 1 && !trailing) result.chop(1);
    if (result.isEmpty()) return absolute ? QStringLiteral("/") : QString();
    return result;
}

QStringList PathResolver::listFolder(const QString& folder) {
    ++g_folderListings;
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

int PathResolver::folderListings() {
    return g_folderListings;
}

QString PathResolver::applicationFolder() {
    AppFolderState& s = appFolderState();
    QMutexLocker lock(&s.mutex);
    // Empty means not yet worked out, so setting an empty folder brings back the executable's own
    // on the next request.
    if (s.folder.isEmpty()) s.folder = executableFolder();
    return s.folder;
}

void PathResolver::setApplicationFolder(const QString& folder) {
    AppFolderState& s = appFolderState();
    QMutexLocker lock(&s.mutex);
    QString cleaned = folder;
    while (cleaned.size() > 1 && endsWithSeparator(cleaned))
        cleaned.chop(1);
    s.folder = cleaned;
}

QString PathResolver::applicationFolderWithSeparator() {
    return joinFolder(applicationFolder(), QString());
}

QString PathResolver::joinFolder(const QString& folder, const QString& relative) {
    // An empty relative path leaves the folder with its separator, which
    // applicationFolderWithSeparator relies on: "/opt/app" gives "/opt/app\".
    if (endsWithSeparator(folder)) return folder + relative;
    return folder + u'\\' + relative;
}

} // namespace korvane
