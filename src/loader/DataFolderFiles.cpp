/*
 * Answers whether a name exists in an application's data folder from a cached listing instead of
 * asking the disc each time. Scopes form a stack through g_current: constructing one makes it
 * current, destroying it brings back the one before, so they must end in reverse order of
 * creation. A look-up fills the current scope on first need and then answers from its two indexes,
 * exact names and lower-case names.
 */
#include "loader/DataFolderFiles.h"

#include "core/PathResolver.h"

#include <QFileInfo>

#include <optional>

namespace korvane {

namespace {

DataFolderFiles::BuildScope* g_current = nullptr;

QString dataFolder(const QString& appFolder) {
    return PathResolver::resolve(PathResolver::joinFolder(appFolder, QStringLiteral("data")));
}

} // namespace

DataFolderFiles::BuildScope::BuildScope() : m_outer(g_current) {
    g_current = this;
}

DataFolderFiles::BuildScope::~BuildScope() {
    g_current = m_outer;
}

void DataFolderFiles::list(BuildScope& scope, const QString& appFolder) {
    scope.m_listed = true;
    scope.m_appFolder = appFolder;
    scope.m_folder = dataFolder(appFolder);
    scope.m_names.clear();
    scope.m_namesByLowerCase.clear();
    const QStringList entries = PathResolver::listFolder(scope.m_folder);
    for (const QString& entry : entries) {
        scope.m_names.insert(entry);
        // The first of several names that differ only in case wins, as a single look-up does.
        const QString lower = entry.toLower();
        if (!scope.m_namesByLowerCase.contains(lower))
            scope.m_namesByLowerCase.insert(lower, entry);
    }
}

QString DataFolderFiles::find(const QString& appFolder, const QString& name) {
    // Such names can never equal a plain folder entry, so they skip the listing and ask the disc
    // on each call.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." ||
        name == u"..") {
        const QString path = PathResolver::resolve(
            PathResolver::joinFolder(appFolder, QStringLiteral("data\\")) + name);
        return QFileInfo(path).isFile() ? path : QString();
    }
    // Outside a build the folder is listed for this one look-up.
    std::optional<BuildScope> single;
    // The temporary scope makes itself current too; its destructor sets g_current back to null on
    // return.
    BuildScope& scope = g_current != nullptr ? *g_current : single.emplace();
    // A scope holds one folder's listing, so a look-up for another appFolder replaces it.
    if (!scope.m_listed || scope.m_appFolder != appFolder) list(scope, appFolder);
    // With entries "A.ico" and "a.ico" listed in that order, "a.ico" finds itself, while "A.ICO"
    // has no exact match and gets "A.ico".
    QString found =
        scope.m_names.contains(name) ? name : scope.m_namesByLowerCase.value(name.toLower());
    return found.isEmpty() ? QString() : scope.m_folder + u'/' + found;
}

} // namespace korvane
