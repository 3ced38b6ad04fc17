/*
 * Reads and edits INI text as a list of lines, keeping no state between calls. A value lookup
 * loads the file through readLines(), maps its sections to index ranges with sectionsOf(), then
 * picks a section with findSection() and a line with findEntry(). The editing methods change a
 * copy of the list and pass the whole of it to writeLines(), so lines they do not touch keep their
 * text.
 */
#include "core/PrivateProfile.h"

#include "core/AnsiCodepage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace korvane {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

QStringView trimmed(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && isBlank(text.at(end - 1)))
        --end;
    return text.left(end);
}

bool same(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section a line starts, or no value.
std::optional<QString> sectionName(QStringView line) {
    const QStringView text = trimmed(line);
    if (!text.startsWith(u'[')) return std::nullopt;
    // The last bracket counts: "[a]b] x" names the section "a]b", and the text after it is
    // dropped.
    const qsizetype close = text.lastIndexOf(u']');
    if (close < 1) return std::nullopt;
    return trimmed(text.mid(1, close - 1)).toString();
}

struct Entry {
    QString name;
    std::optional<QString> value; // none for a line without "="
};

// The entry a line of a section holds: none for an empty line or a comment.
std::optional<Entry> entryOf(QStringView line) {
    const QStringView text = trimmed(line);
    if (text.isEmpty() || text.startsWith(u';')) return std::nullopt;
    // The first "=" splits the line, so "a = b=c" gives the name "a" and the value "b=c".
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) return Entry{text.toString(), std::nullopt};
    return Entry{trimmed(text.left(equals)).toString(), trimmed(text.mid(equals + 1)).toString()};
}

// A half-open range of indexes into the line list; inserting or removing a line makes it stale.
struct Section {
    QString name;
    qsizetype header = 0; // index of the "[...]" line
    qsizetype end = 0;    // index after its last line
};

std::vector<Section> sectionsOf(const QStringList& lines) {
    std::vector<Section> sections;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines.at(i))) {
            if (!sections.empty()) sections.back().end = i;
            sections.push_back(Section{*name, i, lines.size()});
        }
    }
    return sections;
}

// The result points into the given vector, which must outlive it.
const Section* findSection(const std::vector<Section>& sections, QStringView name) {
    for (const Section& section : sections) {
        if (same(section.name, trimmed(name))) return &section;
    }
    return nullptr;
}

// The line index of a value in a section, or -1.
qsizetype findEntry(const QStringList& lines, const Section& section, QStringView key) {
    // The first match wins when a name is repeated. A name without "=" matches too, so callers
    // must check whether the entry has a value.
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        const auto entry = entryOf(lines.at(i));
        if (entry && same(entry->name, trimmed(key))) return i;
    }
    return -1;
}

QString stripQuotes(const QString& value) {
    // Removes one pair at most. A lone quote character stays, as the size test keeps it from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

std::optional<QStringList> PrivateProfile::readLines(const QString& path) {
    QFile file(path);
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    QString text = AnsiCodepage::decode(file.readAll());
    // CR LF has to go first: replacing lone CRs first would turn each pair into two line ends and
    // add empty lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Splitting an empty text would give one empty line instead of none.
    if (text.isEmpty()) return QStringList();
    // The final line end closes the last line and does not start another; without this, each read
    // and write would add an empty line to the file.
    if (text.endsWith(u'\n')) text.chop(1);
    return text.split(u'\n');
}

bool PrivateProfile::writeLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QSaveFile file(path);
    // Where no temporary file can be created beside the target, the target itself is written
    // directly, and that write is not atomic.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(AnsiCodepage::encode(text)) < 0) return false;
    return file.commit();
}

std::optional<QString> PrivateProfile::value(const QString& path, QStringView section,
                                             QStringView key) {
    const auto lines = readLines(path);
    if (!lines) return std::nullopt;
    const std::vector<Section> sections = sectionsOf(*lines);
    const Section* found = findSection(sections, section);
    if (found == nullptr) return std::nullopt;
    const qsizetype line = findEntry(*lines, *found, key);
    if (line < 0) return std::nullopt;
    // findEntry() matched this line, so an entry is certain here; only its value can be absent.
    const auto entry = entryOf(lines->at(line));
    if (!entry->value) return std::nullopt;
    return stripQuotes(*entry->value);
}

QString PrivateProfile::getString(const QString& path, QStringView section, QStringView key,
                                  const QString& defaultText, int bufferSize) {
    if (bufferSize <= 0) return {};
    const auto found = value(path, section, key);
    // A found value was already trimmed by entryOf(), and blanks that stood inside its quotes are
    // kept.
    const QString text = found ? *found : withoutTrailingBlanks(defaultText);
    // One place is reserved for the end of the buffer: a bufferSize of 5 gives at most 4
    // characters, and 1 gives an empty text.
    return text.left(bufferSize - 1);
}

QStringList PrivateProfile::keyNames(const QString& path, QStringView section) {
    const auto lines = readLines(path);
    if (!lines) return {};
    const std::vector<Section> sections = sectionsOf(*lines);
    const Section* found = findSection(sections, section);
    if (found == nullptr) return {};
    QStringList names;
    for (qsizetype i = found->header + 1; i < found->end; ++i) {
        // A line such as "=x" has an empty name and is left out; a repeated name is listed each
        // time it occurs.
        if (const auto entry = entryOf(lines->at(i)); entry && !entry->name.isEmpty())
            names.append(entry->name);
    }
    return names;
}

QStringList PrivateProfile::sectionNames(const QString& path) {
    const auto lines = readLines(path);
    if (!lines) return {};
    QStringList names;
    for (const Section& section : sectionsOf(*lines))
        names.append(section.name);
    return names;
}

bool PrivateProfile::writeValue(const QString& path, QStringView section, QStringView key,
                                QStringView value) {
    if (path.isEmpty()) return false;
    QStringList lines;
    if (QFileInfo::exists(path)) {
        auto read = readLines(path);
        // A missing file starts as an empty list, but one that exists and cannot be read stops the
        // write, so its contents are not replaced by this single value.
        if (!read) return false;
        lines = *read;
    }
    const QString newLine = trimmed(key).toString() + u'=' + value.toString();
    const std::vector<Section> sections = sectionsOf(lines);
    const Section* found = findSection(sections, section);
    if (found == nullptr) {
        if (!lines.isEmpty() && !trimmed(lines.back()).isEmpty()) lines.append(QString());
        lines.append(u'[' + trimmed(section).toString() + u']');
        lines.append(newLine);
        return writeLines(path, lines);
    }
    const qsizetype existing = findEntry(lines, *found, key);
    if (existing >= 0) {
        const auto entry = entryOf(lines.at(existing));
        // Only the name survives from the old line: writing 5 as "SIZE" over "Size = 3" gives
        // "Size=5".
        lines[existing] = entry->name + u'=' + value.toString();
        return writeLines(path, lines);
    }
    // Ends up one past the last non-blank line, so blank lines before the next header stay there.
    // With the header at 2, an entry at 3, a blank at 4 and the next header at 5, the new line
    // goes in at 4.
    qsizetype insertAt = found->header + 1;
    for (qsizetype i = found->header + 1; i < found->end; ++i) {
        if (!trimmed(lines.at(i)).isEmpty()) insertAt = i + 1;
    }
    lines.insert(insertAt, newLine);
    return writeLines(path, lines);
}

bool PrivateProfile::deleteValue(const QString& path, QStringView section, QStringView key) {
    if (path.isEmpty()) return false;
    const auto lines = readLines(path);
    if (!lines) return true;
    const std::vector<Section> sections = sectionsOf(*lines);
    const Section* found = findSection(sections, section);
    if (found == nullptr) return true;
    const qsizetype line = findEntry(*lines, *found, key);
    if (line < 0) return true;
    QStringList changed = *lines;
    changed.removeAt(line);
    return writeLines(path, changed);
}

bool PrivateProfile::deleteSection(const QString& path, QStringView section) {
    if (path.isEmpty()) return false;
    const auto lines = readLines(path);
    if (!lines) return true;
    const std::vector<Section> sections = sectionsOf(*lines);
    QStringList kept;
    bool removed = false;
    qsizetype next = 0;
    for (const Section& s : sections) {
        if (!same(s.name, trimmed(section))) continue;
        for (qsizetype i = next; i < s.header; ++i)
            kept.append(lines->at(i));
        next = s.end;
        removed = true;
    }
    if (!removed) return true;
    for (qsizetype i = next; i < lines->size(); ++i)
        kept.append(lines->at(i));
    return writeLines(path, kept);
}

} // namespace korvane
