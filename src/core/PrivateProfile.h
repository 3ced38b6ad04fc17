#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace korvane {

// The private-profile (INI file) functions that projects' settings files are written for; Linux
// has no such service, so they live here. Files are text in the ANSI code page with lines ending
// in CR LF (LF and CR alone are read too).
//
// Reading:
//  - a line is taken with blanks and tabs removed at both ends; a line beginning with "[" starts a
//    section whose name runs to the last "]" of the line (a line without "]" is ignored); lines
//    before the first section belong to no section and are never found;
//  - in a section, a line "name = value" names a value (name and value lose the blanks around
//    "="); a line without "=" is a name without a value; lines beginning with ";" are comments;
//  - section and value names are compared without regard to case; the first section of a name
//    is the one used;
//  - a value enclosed in matching double or single quotes loses them.
// Writing keeps every other line of the file as it was, and writes the file anew (atomically)
// with CR LF line ends:
//  - a value that exists is replaced in its line (the name keeps its spelling);
//  - a new value goes after the last non-empty line of its section;
//  - a new section is appended at the end of the file, after an empty line when the file is not
//    empty, and the file is created when missing.
// Paths are native paths (callers resolve the project's path texts first).
class PrivateProfile {
  public:
    // The value, or no value when the file, section or value is missing.
    static std::optional<QString> value(const QString& path, QStringView section, QStringView key);

    // GetPrivateProfileString into a buffer of bufferSize characters: the value (or the default,
    // without its trailing blanks, when there is none) cut to bufferSize - 1 characters.
    static QString getString(const QString& path, QStringView section, QStringView key,
                             const QString& defaultText, int bufferSize);

    // The value names of the first section of that name, comments left out; empty when the
    // section is missing.
    static QStringList keyNames(const QString& path, QStringView section);
    // The names of all sections in file order.
    static QStringList sectionNames(const QString& path);

    // WritePrivateProfileString: writes a value (creating section and file as needed).
    static bool writeValue(const QString& path, QStringView section, QStringView key,
                           QStringView value);
    // Deletes a value; a missing file, section or value is success and changes nothing.
    static bool deleteValue(const QString& path, QStringView section, QStringView key);
    // Deletes every section of that name with all its lines; missing is success.
    static bool deleteSection(const QString& path, QStringView section);

    // Settings files hold a few lines: a larger file is not read (it reads as unreadable, so no
    // value is found in it and no write replaces it), rather than held in memory whole.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    // The lines of a text file in the ANSI code page, split at CR LF, LF or CR; no value when the
    // file cannot be read or is larger than kMaxFileBytes.
    static std::optional<QStringList> readLines(const QString& path);
    // Writes the lines joined by CR LF, with a final CR LF, atomically.
    static bool writeLines(const QString& path, const QStringList& lines);
};

} // namespace korvane
