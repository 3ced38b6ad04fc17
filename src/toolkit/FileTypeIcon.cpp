#include "toolkit/FileTypeIcon.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace korvane {

namespace {

// Icon themes live in the "icons" folders of the desktop's data folders; a platform without a
// desktop theme of its own (the offscreen one, a bare window manager) may know none of them, and
// leaves Qt with hicolor alone, which holds almost no file-type icons. So those folders are
// searched too, and Adwaita after the desktop's own theme.
void prepareThemes() {
    static const bool prepared = [] {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory)) {
            if (!paths.contains(folder)) paths << folder;
        }
        QIcon::setThemeSearchPaths(paths);
        // No theme at all finds nothing, not even the fallback: the base theme that every theme
        // builds on stands in for the desktop's.
        if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
        const QString fallback = QIcon::fallbackThemeName();
        if (fallback.isEmpty() || fallback == QStringLiteral("hicolor"))
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)prepared;
}

} // namespace

QString FileTypeIcon::iconName(const QString& nativePath) {
    const QFileInfo info(nativePath);
    if (!info.exists()) return QString();
    prepareThemes();
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(info);
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) return name;
    }
    return QString();
}

QIcon FileTypeIcon::icon(const QString& nativePath) {
    const QString name = iconName(nativePath);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

} // namespace korvane
