/*
 * Writes link and autostart entries as small key-value text files. Both writers refuse a name that
 * isn't plain, create the folder, build the text with the inserted values escaped, and hand it to
 * one helper that replaces the file as a whole. An Exec value passes through two layers of
 * escaping: argument quoting first, string escaping second.
 */
#include "services/DesktopEntry.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace korvane {

namespace {

// A string value: backslash and line breaks escaped, so a value stays on its own line.
QString escapeValue(const QString& value) {
    QString out;
    for (const QChar c : value) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// One argument of an Exec line: quoted, with the characters the format reserves escaped.
QString quoteArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        // A percent sign starts a field code in an Exec line, so a literal one is doubled: `50%`
        // becomes `50%%`.
        if (c == u'%') {
            quoted += QStringLiteral("%%");
            continue;
        }
        quoted += c;
    }
    return quoted + u'"';
}

bool writeFile(const QString& path, const QString& text) {
    // QSaveFile writes to a temporary file that takes the final name on commit, so a failed write
    // leaves an earlier entry intact. commit also reports write errors, which covers the unchecked
    // write call.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

bool DesktopEntry::isPlainName(const QString& name) {
    return !name.trimmed().isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

bool DesktopEntry::writeLink(const QString& folder, const QString& name, const QString& target) {
    if (folder.isEmpty() || !isPlainName(name) || !QDir().mkpath(folder)) return false;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Link\nName=") + escapeValue(name) +
                         QStringLiteral("\nURL=") +
                         escapeValue(QUrl::fromLocalFile(target).toString()) + u'\n';
    return writeFile(QDir(folder).filePath(name + QStringLiteral(".desktop")), text);
}

QString DesktopEntry::autostartFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

bool DesktopEntry::writeAutostart(const QString& name, const QString& program) {
    if (!isPlainName(name) || program.isEmpty()) return false;
    const QString folder = autostartFolder();
    if (!QDir().mkpath(folder)) return false;
    // Quoting must come before string escaping, which doubles the backslashes that quoting adds.
    // The program `/opt/a$b` is quoted as `"/opt/a\$b"` and stored as `"/opt/a\\$b"`; a reader
    // undoes the two layers in reverse.
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                         escapeValue(name) + QStringLiteral("\nExec=") +
                         escapeValue(quoteArgument(program)) +
                         QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    return writeFile(QDir(folder).filePath(name + QStringLiteral(".desktop")), text);
}

} // namespace korvane
