#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace korvane {

// The bytes of a file of the program's own, seen in memory where the system keeps the file:
// reading a page file of tens of megabytes into a buffer of its own doubles the memory it takes
// and costs a fault for every page of the buffer. Only for files the program wrote itself into a
// folder of its own (the extraction folder): a mapped file that another program cuts short ends
// the program at the next read past its new end.
class MappedFile {
  public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // A file up to this size is read rather than mapped: taking a mapping away again makes the
    // system flush its address translations on every processor a thread of the program ran on,
    // which costs more than copying a file of this size (a page of a few hundred objects).
    static constexpr qint64 kReadUpTo = qint64(1) << 20;

    // Maps the file at the path (through the path resolver) when it is there and no larger than
    // maxBytes; false otherwise. Where the system cannot map the file, and for a file of up to
    // kReadUpTo bytes, its bytes are read.
    bool map(const QString& projectPath, qint64 maxBytes);
    // The file's bytes, without a copy where mapped: valid while this object lives.
    QByteArray bytes() const;
    // Whether the bytes are the system's view of the file rather than a copy of the program's.
    bool isMapped() const { return m_data != nullptr; }

  private:
    QFile m_file;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    QByteArray m_read; // the bytes read where the file could not be mapped
};

} // namespace korvane
