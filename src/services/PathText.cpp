/*
 * Offers path helpers of two kinds. FileExists and GetTempFolder ask the system, the former after
 * resolving the project path to a native one with "/" separators; AddBackslash and GetPathPart
 * work on the text alone and never touch the disk.
 */
#include "services/PathText.h"

#include "core/PathResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace korvane::PathText {

namespace {

bool isWildcardPattern(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

// A directory search's pattern as a regular expression: "*" any run of characters, "?" any one
// character, everything else literally, letter case ignored.
QRegularExpression patternExpression(const QString& pattern) {
    // The anchors make the pattern cover the whole name: "a*.txt" becomes \Aa.*\.txt\z, which
    // matches "A1.TXT" but not "a1.txt.bak".
    QString expression = QStringLiteral("\\A");
    for (const QChar c : pattern) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    expression += QStringLiteral("\\z");
    return QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
}

bool isNormalFile(const QFileInfo& info) {
    return info.isFile() && !info.fileName().startsWith(u'.');
}

// Text positions are signed 16-bit numbers: a position beyond that range fails the whole call
// (an empty result) rather than wrap.
constexpr qsizetype kMaxPosition = 32767;

} // namespace

bool FileExists(const QString& Path) {
    if (Path.isEmpty()) return false;
    const QString resolved = PathResolver::resolve(Path);
    if (resolved.endsWith(u'/')) return false;
    const qsizetype slash = resolved.lastIndexOf(u'/');
    // A slash at position 0 is the root folder itself and must be kept, since cutting it off would
    // leave an empty folder name. Without any slash the search runs in the current folder.
    const QString folder = slash < 0 ? QStringLiteral(".") : resolved.left(slash == 0 ? 1 : slash);
    const QString name = slash < 0 ? resolved : resolved.mid(slash + 1);
    if (name.isEmpty()) return false;

    // Without wildcards the one file is checked directly, and the folder is not listed.
    if (!isWildcardPattern(name)) return isNormalFile(QFileInfo(resolved));

    const QRegularExpression expression = patternExpression(name);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (isNormalFile(entry) && expression.match(entry.fileName()).hasMatch()) return true;
    }
    return false;
}

QString AddBackslash(const QString& Text) {
    if (Text.endsWith(u'\\')) return Text;
    return Text + u'\\';
}

QString GetPathPart(const QString& Path, int Part) {
    // Positions are 1-based, so that 0 can mean absent.
    const qsizetype drive = Path.indexOf(QStringLiteral(":\\")) + 1;
    const qsizetype backslash = Path.lastIndexOf(u'\\') + 1;
    const qsizetype dot = Path.lastIndexOf(u'.') + 1;
    // All three positions are checked whatever Part asks for, so a last "." beyond the limit also
    // empties the drive part.
    if (drive > kMaxPosition || backslash > kMaxPosition || dot > kMaxPosition) return {};

    // For "C:\Dir\a.TXT" the positions are drive 2, backslash 7 and dot 9. Parts 0 to 5 then give
    // "C:\", "C:\Dir\", "a.TXT", "a", ".txt" and "C:\Dir\a".
    switch (Part) {
    case 0:
        return drive > 0 ? Path.left(3) : QString();
    case 1:
        return backslash > 0 ? Path.left(backslash) : QString();
    case 2:
        return backslash > 0 ? Path.mid(backslash) : QString();
    case 3:
        if (backslash > 0 && dot > backslash) return Path.mid(backslash, dot - backslash - 1);
        return {};
    case 4:
        // The dot may belong to a folder: "C:\a.b\c" gives ".b\c".
        return dot > 0 ? Path.mid(dot - 1).toLower() : QString();
    case 5:
        return dot > 0 ? Path.left(dot - 1) : QString();
    default:
        return {};
    }
}

QString GetTempFolder() {
    QString folder = QDir::tempPath();
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
    return folder;
}

} // namespace korvane::PathText
