#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace korvane {

// A file opened for positioned binary reads and writes. Every read names its offset, so callers
// that walk a file keep their own position and nothing is shared between readers.
class BinaryFile {
  public:
    enum class Mode { ReadOnly, ReadWrite, CreateReadWrite };

    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    // Opens a native path. ReadOnly never creates the file; CreateReadWrite creates it or
    // empties an existing one.
    bool open(const QString& nativePath, Mode mode);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    int64_t size() const;
    // Nanoseconds since the epoch of the last change of the content; -1 on an error.
    int64_t modificationTime() const;
    // What tells this file from another and from an earlier state of itself: the device and
    // inode, the size and the modification time (nanoseconds); sizes of -1 on an error.
    struct Stamp {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t modificationTime = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;
    // True when the last open failed because the file does not exist.
    bool lastOpenFoundNothing() const { return m_missing; }
    // Tells the system that reads jump around the file, so that it reads only what is asked
    // for instead of reading ahead.
    void adviseRandomAccess() const;
    // Tells the system that reads go on through the file, so that it reads ahead of them while
    // the caller works on what it has.
    void adviseSequentialAccess() const;
    // Reads up to length bytes at offset; fewer at the end of the file, -1 on an error.
    int64_t readAt(int64_t offset, char* buffer, int64_t length) const;
    // Reads exactly length bytes at offset; false when the file ends before them.
    bool readExactly(int64_t offset, char* buffer, int64_t length) const;
    bool writeAt(int64_t offset, const char* data, int64_t length);
    // Copies length bytes from this file at offset to the end of out, without passing them
    // through the caller.
    bool copyRangeTo(int64_t offset, int64_t length, BinaryFile& out, int64_t outOffset) const;
    bool sync();

  private:
    int m_fd = -1;
    bool m_missing = false;
};

// Writes bytes as a new file at a native path: the target is replaced only when the whole
// content was written (a temporary file in the same folder is renamed over it).
bool writeFileAtomically(const QString& nativePath, const QByteArray& bytes);

} // namespace korvane
