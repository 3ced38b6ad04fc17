/*
 * Turns a play list file into a list of addresses. The file name's extension alone picks the
 * format; read finds the file, holds it to the size limit and passes its bytes to parse, which
 * decodes them, lets rawEntries pick out the entries for that format, then drops overlong ones and
 * joins relative paths to the list's folder. No entries are kept between calls.
 */
#include "controls/media/PlayList.h"

#include "core/AnsiCodepage.h"
#include "core/PathResolver.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace korvane {

namespace {

enum class Kind { None, M3u, M3u8, Pls, Asx, Wpl };

Kind kindOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"m3u") return Kind::M3u;
    if (suffix == u"m3u8") return Kind::M3u8;
    if (suffix == u"pls") return Kind::Pls;
    if (suffix == u"asx" || suffix == u"wax" || suffix == u"wvx") return Kind::Asx;
    if (suffix == u"wpl") return Kind::Wpl;
    return Kind::None;
}

QString xmlText(QString text) {
    // The ampersand comes last: done first, "&amp;lt;" would turn into "&lt;" and then wrongly
    // into "<".
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The values of one attribute of one element, in order; element and attribute names in any
// case, values in double or single quotes.
QStringList attributeValues(const QString& text, const QString& element, const QString& attribute) {
    // The lazy [^>]*? lets other attributes stand before the wanted one but keeps the match inside
    // one tag. The two groups hold the value for double and for single quotes; the one not used
    // comes back null.
    const QRegularExpression pattern(
        QStringLiteral("<%1\\b[^>]*?\\b%2\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')")
            .arg(element, attribute),
        QRegularExpression::CaseInsensitiveOption);
    QStringList values;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        values << xmlText(match.captured(1).isNull() ? match.captured(2) : match.captured(1));
    }
    return values;
}

QStringList rawEntries(Kind kind, const QString& text) {
    QStringList entries;
    switch (kind) {
    case Kind::M3u:
    case Kind::M3u8:
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString entry = line.trimmed();
            if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#'))) entries << entry;
        }
        break;
    case Kind::Pls: {
        // "File1=song.mp3" gives "song.mp3"; a line such as "Title1=Song" does not match. Entries
        // follow the order of the lines, whatever their File numbers.
        static const QRegularExpression fileLine(QStringLiteral("^\\s*File\\d+\\s*=(.*)$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const auto match = fileLine.match(line);
            if (match.hasMatch()) entries << match.captured(1).trimmed();
        }
        break;
    }
    case Kind::Asx:
        entries = attributeValues(text, QStringLiteral("ref"), QStringLiteral("href"));
        break;
    case Kind::Wpl:
        entries = attributeValues(text, QStringLiteral("media"), QStringLiteral("src"));
        break;
    case Kind::None:
        break;
    }
    return entries;
}

bool hasScheme(const QString& entry) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return scheme.match(entry).hasMatch();
}

bool isRooted(const QString& entry) {
    return entry.startsWith(QLatin1Char('/')) || entry.startsWith(QLatin1Char('\\')) ||
           (entry.size() > 1 && entry.at(1) == QLatin1Char(':'));
}

} // namespace

bool PlayList::isPlayList(const QString& path) {
    return kindOf(path) != Kind::None;
}

QStringList PlayList::parse(const QString& fileName, const QByteArray& bytes,
                            const QString& folder) {
    const Kind kind = kindOf(fileName);
    // M3U8 and the XML lists are Unicode; plain M3U and PLS lists are in the system code page.
    const bool unicode = kind == Kind::M3u8 || kind == Kind::Asx || kind == Kind::Wpl ||
                         bytes.startsWith("\xEF\xBB\xBF");
    QString text = unicode ? QString::fromUtf8(bytes) : AnsiCodepage::decode(bytes);
    // A mark left in front would become part of the first entry, or hide the # of a comment line.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.remove(QLatin1Char('\r'));
    QStringList entries;
    for (const QString& entry : rawEntries(kind, text)) {
        // Skipped entries do not count towards kMaxEntries, and the length is taken before the
        // folder is joined on.
        if (entry.isEmpty() || entry.size() > kMaxEntryLength) continue;
        if (entries.size() >= kMaxEntries) break;
        if (hasScheme(entry) || isRooted(entry))
            entries << entry;
        else
            entries << PathResolver::joinFolder(folder, entry);
    }
    return entries;
}

std::optional<QStringList> PlayList::read(const QString& path) {
    // A list at an address with a scheme is not fetched: it gives nullopt, like a path that names
    // no list.
    if (!isPlayList(path) || hasScheme(path)) return std::nullopt;
    const QFileInfo info(PathResolver::resolve(path));
    // Only a regular file is read: a device or a pipe could block forever.
    if (!info.isFile() || info.size() > kMaxFileBytes) return QStringList();
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return QStringList();
    // One byte over the limit is asked for, so a file that grew after the size check shows itself
    // with 1048577 bytes and is refused.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) return QStringList();
    return parse(info.fileName(), bytes, info.absolutePath());
}

} // namespace korvane
