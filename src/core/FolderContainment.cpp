/*
 * Resolves both paths on disc, then compares the results as text; a path that cannot be resolved
 * ends as "not inside".
 */
#include "core/FolderContainment.h"

#include <QFileInfo>

namespace korvane {

namespace {

QString realPath(const QString& path) {
    if (path.isEmpty() || path.size() > FolderContainment::kMaxPathLength) return {};
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

bool FolderContainment::contains(const QString& folder, const QString& path) {
    const QString realFolder = realPath(folder);
    const QString realFile = realPath(path);
    if (realFolder.isEmpty() || realFile.isEmpty()) return false;
    if (realFile == realFolder) return true;
    // The root already ends with "/"; a second one would give "//", which no canonical path starts
    // with.
    const QString prefix = realFolder.endsWith(u'/') ? realFolder : realFolder + u'/';
    return realFile.startsWith(prefix);
}

} // namespace korvane
