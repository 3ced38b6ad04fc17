#pragma once

#include "core/SequentialReader.h"
#include "loader/PageObjectRecord.h"

#include <initializer_list>

namespace korvane {

// Reads the records of a page file one after another: fourteen items each, in the sequential
// item syntax, independent of line boundaries. A last record cut short by the end of the file is
// dropped rather than built from the previous record's leftovers.
class PageFileReader {
  public:
    bool open(const QString& path) { return m_reader.open(path); }
    void openText(const QString& text) { m_reader.openText(text); }
    // The page file's bytes, as read from the file: each field is decoded as it is read.
    void openBytes(const QByteArray& bytes) { m_reader.openBytes(bytes); }
    void close() { m_reader.close(); }
    // The next whole record; false at the end of the file.
    bool next(PageObjectRecord& record);
    // The next whole record whose type code is one of `kinds`; the fields of the records passed
    // over are not copied. False at the end of the file.
    bool nextOf(std::initializer_list<QStringView> kinds, PageObjectRecord& record);

  private:
    SequentialReader m_reader;
};

} // namespace korvane
