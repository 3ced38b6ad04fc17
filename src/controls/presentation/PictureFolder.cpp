#include "controls/presentation/PictureFolder.h"

#include "core/PathResolver.h"
#include "toolkit/FileNamePattern.h"

#include <QDir>
#include <QFileInfo>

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
    const FileNamePattern matcher(pattern);
    const QStringList names =
        QDir(listing.folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        if (matcher.matches(name)) listing.names.append(name);
    return listing;
}

QString PictureFolder::under(const QString& applicationFolder, const QString& relative) {
    if (applicationFolder.endsWith(QLatin1Char('\\')) ||
        applicationFolder.endsWith(QLatin1Char('/')) || relative.startsWith(QLatin1Char('\\')) ||
        relative.startsWith(QLatin1Char('/')))
        return applicationFolder + relative;
    return applicationFolder + QLatin1Char('\\') + relative;
}

} // namespace korvane
