/*
 * Keeps one autostart desktop entry per text value of the Run key, with the value's name as the
 * file name. The registry functions decide when an entry is due; this code checks the name, builds
 * the path and writes or deletes the file.
 */
#include "services/LogOnStart.h"

#include "core/PathResolver.h"
#include "services/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvane {

namespace {

const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

QString entryPath(const QString& name) {
    return QDir(DesktopEntry::autostartFolder()).filePath(name + QStringLiteral(".desktop"));
}

} // namespace

QString LogOnStart::runKeyPath() {
    return kRunKey;
}

// Key names compare without regard to case, as the store's do.
bool LogOnStart::isRunKey(const QString& keyPath) {
    return keyPath.compare(kRunKey, Qt::CaseInsensitive) == 0;
}

bool LogOnStart::writeEntry(const QString& name, const QString& command, bool valueExisted) {
    if (!DesktopEntry::isPlainName(name)) return false;
    // This check must come before the write, because without a Run value of that name nothing
    // shows that the existing file is ours to overwrite.
    if (!valueExisted && QFileInfo::exists(entryPath(name))) return false;
    return DesktopEntry::writeAutostart(name, PathResolver::resolve(command));
}

bool LogOnStart::hasEntry(const QString& name) {
    return DesktopEntry::isPlainName(name) && QFileInfo::exists(entryPath(name));
}

void LogOnStart::removeEntry(const QString& name) {
    if (DesktopEntry::isPlainName(name)) QFile::remove(entryPath(name));
}

} // namespace korvane
