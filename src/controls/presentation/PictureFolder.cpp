#include "controls/presentation/PictureFolder.h"

#include "core/PathResolver.h"
#include "toolkit/FileNamePattern.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace korvane {

QString PictureFolder::Listing::pathOf(int index) const {
    if (index < 0 || index >= names.size()) return QString();
    return folder + QLatin1Char('/') + names.at(index);
}

std::optional<PictureFolder::Listing> PictureFolder::list(const QString& folder,
                                                          const QString& pattern) {
    const QString resolved = PathResolver::resolve(folder);
    const QFileInfo info(resolved);
    if (resolved.isEmpty() || !info.isDir() || !info.isReadable()) return std::nullopt;
    Listing listing;
    listing.folder = QDir::cleanPath(info.absoluteFilePath());
    listing.source = folder;
    listing.pattern = pattern;
    listing.changed = info.lastModified();
    // The names are matched as the folder is read and only the matches are sorted; the folder's
    // own sorted listing would build the details of every file first, which costs a folder of
    // thousands of files many times as much.
    const FileNamePattern matcher(pattern);
    QDirIterator files(listing.folder, QDir::Files);
    while (files.hasNext()) {
        files.next();
        const QString name = files.fileName();
        if (matcher.matches(name)) listing.names.append(name);
    }
    // Names equal but for letter case keep one order from run to run.
    std::sort(listing.names.begin(), listing.names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return listing;
}

bool PictureFolder::isCurrent(const Listing& listing, const QString& folder,
                              const QString& pattern) {
    // A change this recent may be followed by another within the same second.
    constexpr qint64 kSettledMs = 2000;
    if (listing.source != folder || listing.pattern != pattern || !listing.changed.isValid())
        return false;
    const QDateTime changed = QFileInfo(listing.folder).lastModified();
    return changed == listing.changed &&
           changed.msecsTo(QDateTime::currentDateTimeUtc()) >= kSettledMs;
}

QString PictureFolder::under(const QString& applicationFolder, const QString& relative) {
    if (applicationFolder.endsWith(QLatin1Char('\\')) ||
        applicationFolder.endsWith(QLatin1Char('/')) || relative.startsWith(QLatin1Char('\\')) ||
        relative.startsWith(QLatin1Char('/')))
        return applicationFolder + relative;
    return applicationFolder + QLatin1Char('\\') + relative;
}

} // namespace korvane
