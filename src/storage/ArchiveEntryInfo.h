#pragma once

#include <QString>

#include <cstdint>

namespace korvane {

// Describes one member of an archive: its stored name and its data length.
class ArchiveEntryInfo {
  public:
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    // The length as its decimal text; assigning a text converts it back (a text that is not a
    // whole number leaves the length unchanged and reports false).
    QString FileLength() const { return QString::number(m_length); }
    bool setFileLength(const QString& text);
    int32_t length() const { return m_length; }
    void setLength(int32_t length) { m_length = length; }

  private:
    QString m_fileName;
    int32_t m_length = 0;
};

} // namespace korvane
