#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// A settings file of the INI form (design class IniFile), through the platform's private-profile
// functions and plain line reading. The system keeps the class available but creates no instance.
// FileName is a path in the design's form; every member resolves it through the platform's path
// resolver.
class IniFile {
  public:
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& NewFilename) { m_fileName = NewFilename; }

    // The value read into a 128-character buffer (at most its first 127 characters); Default
    // when the file, section or value is missing or the value is empty.
    QString ReadValue(const QString& Selection, const QString& ValueName,
                      const QString& Default) const;
    // The private-profile write's result: not 0 on success.
    int SetValue(const QString& Selection, const QString& ValueName, const QString& lpValue);
    // Appends the line "[Selection]" (creating the file when missing).
    void AddSelection(const QString& Selection);
    int DeleteSelection(const QString& Selection);
    // Renames every section OldSelection (compared without regard to case) when the file is
    // found, and returns false always, as the design does.
    bool RenameSelection(const QString& OldSelection, const QString& NewSelection);
    int DeleteValue(const QString& Selection, const QString& KeyName);
    // The names of the section lines in file order; empty when none or no file.
    QStringList GetSelections() const;
    // The value names of a section (read into an 8,192-character buffer as the design does).
    QStringList GetValues(const QString& Selection) const;
    bool SelectionExists(const QString& Selection) const;
    // The name is not empty and names a normal file (PathText.FileExists' rule).
    bool IniFound() const;
    // Creates the file empty (an existing file is emptied).
    void CreateIni();

    // The design's internal test: a line that, with blanks removed at both ends, begins with "["
    // and ends with "]".
    static bool IsSectionLine(const QString& line);

  private:
    QString resolvedPath() const;
    bool FileExistsCheck() const;

    QString m_fileName;
};

} // namespace korvane
