#include "services/IniFile.h"

#include "core/AnsiCodepage.h"
#include "core/Conversions.h"
#include "core/PathResolver.h"
#include "core/PrivateProfile.h"
#include "services/PathText.h"

#include <QFile>

namespace korvane {

namespace {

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

bool IniFile::IsSectionLine(const QString& line) {
    const QString text = conv::trimBlanks(line);
    return text.startsWith(u'[') && text.endsWith(u']');
}

QString IniFile::ReadValue(const QString& Selection, const QString& ValueName,
                           const QString& Default) const {
    const QString path = resolvedPath();
    if (path.isEmpty()) return Default;
    const QString read =
        PrivateProfile::getString(path, Selection, ValueName, kNoValue, kReadBuffer);
    if (read.isEmpty() || read == kNoValue) return Default;
    return read;
}

int IniFile::SetValue(const QString& Selection, const QString& ValueName, const QString& lpValue) {
    return PrivateProfile::writeValue(resolvedPath(), Selection, ValueName, lpValue) ? 1 : 0;
}

void IniFile::AddSelection(const QString& Selection) {
    const QString path = resolvedPath();
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    file.write(AnsiCodepage::encode(u'[' + Selection + QStringLiteral("]\r\n")));
}

int IniFile::DeleteSelection(const QString& Selection) {
    return PrivateProfile::deleteSection(resolvedPath(), Selection) ? 1 : 0;
}

bool IniFile::RenameSelection(const QString& OldSelection, const QString& NewSelection) {
    if (!IniFound()) return false;
    const QString path = resolvedPath();
    auto lines = PrivateProfile::readLines(path);
    if (!lines) return false;
    for (QString& line : *lines) {
        if (!IsSectionLine(line)) continue;
        const QString text = conv::trimBlanks(line);
        if (text.mid(1, text.size() - 2).compare(OldSelection, Qt::CaseInsensitive) == 0)
            line = u'[' + NewSelection + u']';
    }
    PrivateProfile::writeLines(path, *lines);
    return false;
}

int IniFile::DeleteValue(const QString& Selection, const QString& KeyName) {
    return PrivateProfile::deleteValue(resolvedPath(), Selection, KeyName) ? 1 : 0;
}

QStringList IniFile::GetSelections() const {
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

QStringList IniFile::GetValues(const QString& Selection) const {
    const QString path = resolvedPath();
    if (path.isEmpty()) return {};
    // The names come zero-separated in a buffer of 8,192 characters; a list that does not fit is
    // cut, its last name shortened, as the system cuts it.
    QString buffer;
    for (const QString& name : PrivateProfile::keyNames(path, Selection))
        buffer += name + QChar(u'\0');
    if (buffer.size() > kNamesBuffer - 1) buffer = buffer.left(kNamesBuffer - 2) + QChar(u'\0');
    QStringList names;
    for (const QString& name : buffer.split(QChar(u'\0'))) {
        if (!name.isEmpty()) names.append(name);
    }
    return names;
}

bool IniFile::SelectionExists(const QString& Selection) const {
    for (const QString& name : GetSelections()) {
        if (name.compare(Selection, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void IniFile::CreateIni() {
    const QString path = resolvedPath();
    if (path.isEmpty()) return;
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace korvane
