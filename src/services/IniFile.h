#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// A settings file of the INI form, through the platform's private-profile functions and plain
// line reading. The runtime keeps the class available but creates no instance of its own.
// FileName is a project path text ("\" separators, any letter case); every member resolves it
// through the platform's path resolver.
class IniFile {
  public:
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // The value read into a 128-character buffer (at most its first 127 characters); Default
    // when the file, section or value is missing or the value is empty.
    QString ReadValue(const QString& Section, const QString& ValueName,
                      const QString& Default) const;
    // The private-profile write's result: not 0 on success.
    int SetValue(const QString& Section, const QString& ValueName, const QString& Value);
    // Appends the line "[Section]" (creating the file when missing).
    void AddSection(const QString& Section);
    int DeleteSection(const QString& Section);
    // Renames every section OldSection (compared without regard to case) when the file is
    // found. The result is false whatever happened and tells nothing; read the sections to know.
    bool RenameSection(const QString& OldSection, const QString& NewSection);
    int DeleteValue(const QString& Section, const QString& KeyName);
    // The names of the section lines in file order; empty when none or no file.
    QStringList GetSections() const;
    // The value names of a section, read into an 8,192-character buffer: names past its end are
    // cut off.
    QStringList GetValues(const QString& Section) const;
    bool SectionExists(const QString& Section) const;
    // The name is not empty and names a normal file (PathText.FileExists' rule).
    bool IniFound() const;
    // Creates the file empty (an existing file is emptied).
    void CreateIni();

    // Whether a line is a section line: with blanks removed at both ends, it begins with "[" and
    // ends with "]".
    static bool IsSectionLine(const QString& line);

  private:
    QString resolvedPath() const;
    bool FileExistsCheck() const;

    QString m_fileName;
};

} // namespace korvane
