/*
 * Reads and edits an INI file in two ways: values go through PrivateProfile, while section names
 * are found by scanning the file's lines. Each operation resolves the stored file name anew and
 * keeps no file contents between calls, so it sees what is on disk at that moment. IsSectionLine
 * decides for both listing and renaming what counts as a section.
 */
#include "services/IniFile.h"

#include "core/AnsiCodepage.h"
#include "core/Conversions.h"
#include "core/PathResolver.h"
#include "core/PrivateProfile.h"
#include "services/PathText.h"

#include <QFile>

namespace korvane {

namespace {

// Passed as the default of a profile read, so that a missing value can be told from a stored one.
const QString kNoValue = QStringLiteral("{ERR}");
constexpr int kReadBuffer = 128;
constexpr int kNamesBuffer = 8192;

} // namespace

QString IniFile::resolvedPath() const {
    if (m_fileName.isEmpty()) return {};
    return PathResolver::resolve(m_fileName);
}

bool IniFile::FileExistsCheck() const {
    return !m_fileName.isEmpty() && PathText::FileExists(m_fileName);
}

bool IniFile::IniFound() const {
    return FileExistsCheck();
}

// A line that passes has at least the two characters "[]", so callers can cut off both brackets
// with size() - 2 without a negative length.
bool IniFile::IsSectionLine(const QString& line) {
    const QString text = conv::trimBlanks(line);
    return text.startsWith(u'[') && text.endsWith(u']');
}

QString IniFile::ReadValue(const QString& Section, const QString& ValueName,
                           const QString& Default) const {
    const QString path = resolvedPath();
    if (path.isEmpty()) return Default;
    const QString read = PrivateProfile::getString(path, Section, ValueName, kNoValue, kReadBuffer);
    // A stored value that is empty, or that equals the marker text itself, also gives Default.
    if (read.isEmpty() || read == kNoValue) return Default;
    return read;
}

int IniFile::SetValue(const QString& Section, const QString& ValueName, const QString& Value) {
    return PrivateProfile::writeValue(resolvedPath(), Section, ValueName, Value) ? 1 : 0;
}

// Existing sections are not looked at, so adding a name twice leaves two section lines with it.
void IniFile::AddSection(const QString& Section) {
    const QString path = resolvedPath();
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    file.write(AnsiCodepage::encode(u'[' + Section + QStringLiteral("]\r\n")));
}

int IniFile::DeleteSection(const QString& Section) {
    return PrivateProfile::deleteSection(resolvedPath(), Section) ? 1 : 0;
}

bool IniFile::RenameSection(const QString& OldSection, const QString& NewSection) {
    if (!IniFound()) return false;
    const QString path = resolvedPath();
    auto lines = PrivateProfile::readLines(path);
    if (!lines) return false;
    for (QString& line : *lines) {
        if (!IsSectionLine(line)) continue;
        const QString text = conv::trimBlanks(line);
        // For "[Main]", six characters long, this takes four characters from position 1 and
        // compares "Main". The loop goes on after a match, so sections with the same name are all
        // renamed.
        if (text.mid(1, text.size() - 2).compare(OldSection, Qt::CaseInsensitive) == 0)
            line = u'[' + NewSection + u']';
    }
    PrivateProfile::writeLines(path, *lines);
    return false;
}

int IniFile::DeleteValue(const QString& Section, const QString& KeyName) {
    return PrivateProfile::deleteValue(resolvedPath(), Section, KeyName) ? 1 : 0;
}

// Names are taken as they stand between the brackets, duplicates included; blanks inside the
// brackets are kept.
QStringList IniFile::GetSections() const {
    QStringList names;
    const QString path = resolvedPath();
    if (path.isEmpty()) return names;
    const auto lines = PrivateProfile::readLines(path);
    if (!lines) return names;
    for (const QString& line : *lines) {
        if (!IsSectionLine(line)) continue;
        const QString text = conv::trimBlanks(line);
        names.append(text.mid(1, text.size() - 2));
    }
    return names;
}

QStringList IniFile::GetValues(const QString& Section) const {
    const QString path = resolvedPath();
    if (path.isEmpty()) return {};
    // The names come zero-separated in a buffer of 8,192 characters; a list that does not fit is
    // cut there, its last name shortened.
    QString buffer;
    for (const QString& name : PrivateProfile::keyNames(path, Section))
        buffer += name + QChar(u'\0');
    // The limit is 8,191 characters. A longer list is cut to 8,190 plus a closing zero, which
    // leaves one place of the 8,192 for the zero that ends the whole list.
    if (buffer.size() > kNamesBuffer - 1) buffer = buffer.left(kNamesBuffer - 2) + QChar(u'\0');
    QStringList names;
    for (const QString& name : buffer.split(QChar(u'\0'))) {
        // The zero after the last name makes split return an empty last piece, which is not a
        // name.
        if (!name.isEmpty()) names.append(name);
    }
    return names;
}

bool IniFile::SectionExists(const QString& Section) const {
    for (const QString& name : GetSections()) {
        if (name.compare(Section, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Opening with Truncate does all the work: it creates or empties the file, and the QFile closes it
// on leaving the function.
void IniFile::CreateIni() {
    const QString path = resolvedPath();
    if (path.isEmpty()) return;
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace korvane
