/*
 * Turns a file name from a project into an existing path, then starts that path as a program or
 * passes it to the desktop's opener. Both steps check the file system afresh, so a file that
 * vanishes after locate makes open return false.
 */
#include "services/ShellFile.h"

#include "core/PathResolver.h"
#include "core/PlatformServices.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace korvane {

namespace {

bool hasRoot(const QString& name) {
    // No separator is required after the colon, so C:notes.txt counts as rooted too and is never
    // joined to appFolder.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return name.startsWith(u'/') || name.startsWith(u'\\') || drive.match(name).hasMatch();
}

bool hasSeparator(const QString& name) {
    return name.contains(u'/') || name.contains(u'\\');
}

} // namespace

QString ShellFile::locate(const QString& name, const QString& appFolder) {
    if (name.isEmpty()) return QString();
    if (hasRoot(name)) {
        const QString path = PathResolver::resolve(name);
        return QFileInfo::exists(path) ? path : QString();
    }
    const QString inFolder = PathResolver::resolve(PathResolver::joinFolder(appFolder, name));
    if (QFileInfo::exists(inFolder)) return inFolder;
    // Only a bare name goes on to the program search path; tools/run missing from appFolder ends
    // here.
    if (hasSeparator(name)) return QString();
    return QStandardPaths::findExecutable(name);
}

bool ShellFile::open(const QString& path, const QStringList& arguments) {
    PlatformServices& services = PlatformServices::current();
    const QFileInfo file(path);
    // Files on a disc often all carry the execute bit: a document among them does not start as
    // a program and is opened instead.
    if (file.isFile() && file.isExecutable() &&
        services.startProgram(file.absoluteFilePath(), arguments, QString(), false))
        return true;
    // Also reached when startProgram fails for an executable file, which then goes to the opener.
    if (!file.exists()) return false;
    return services.openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace korvane
