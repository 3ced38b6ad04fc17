#pragma once

#include "core/BinaryFile.h"
#include "storage/ArchiveEntryInfo.h"
#include "storage/ArchiveMemberIdentity.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

// The project's one container format: a 14-byte header ("Arc", version, entry count, first entry
// position, total data length; little-endian, signed) followed by entries back to back (16-bit
// name length, the name in the ANSI code page, 32-bit data length, the data). Used for
// "Korvane.dat", the button picture packs inside it and the resource packs beside it.
//
// Reading never writes: an archive is opened read-only, and a missing file reads as an archive
// without entries. The entry headers are walked once and their places remembered, so finding an
// entry later costs no walk; the remembered list is dropped when the file changes.
class ArchiveFile {
  public:
    // Where an entry lies, as found by walking the headers.
    struct Entry {
        QString name;
        int32_t dataLength = 0;
        int64_t headerOffset = 0; // byte offset of the entry header in the file
        int64_t dataOffset = 0;   // byte offset of the data in the file
    };

    static constexpr int kHeaderSize = 14;
    // The entry headers of small members are read kReadWindow bytes at a time: on a cold disc
    // one read of a quarter megabyte costs little more than one of a single header, and takes
    // the next dozens of headers with it. A member of kSmallMember bytes or more ends that.
    // From the second window in a row on, the walk goes through a long run of small members
    // (a look-up of a name far down the archive or of one it does not hold): the system is told
    // to read ahead of it, so the disc works while the headers read so far are taken apart. A
    // header after a large member tells it to stop, so that it does not read the large data.
    static constexpr int64_t kReadWindow = 256 * 1024;
    static constexpr int32_t kSmallMember = 64 * 1024;

    ArchiveFile() = default;
    ~ArchiveFile();

    QString Signature() const { return m_signature; }
    int32_t FileCount() const { return m_fileCount; }
    uint8_t Version() const { return m_version; }
    void setVersion(uint8_t version) { m_version = version; }
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& projectPath);
    bool IsOpen() const { return m_isOpen; }
    int32_t FileLength() const { return m_fileLength; }
    int32_t DataStart() const { return m_dataStart; }
    // The size of the open file in bytes; 0 when none is open (a missing archive, too).
    int64_t openFileSize() const { return m_file.isOpen() ? fileStamp().size : 0; }

    // Reading. Failures are reported as false or no value; the caller decides what survives.
    bool OpenArchive();
    std::optional<ArchiveEntryInfo> GetFileInfo(int32_t Index);
    bool ExtractFile(int32_t Index, const QString& Destination);
    // As ExtractFile, to a path that is already native (no resolving of its components).
    bool extractToNativePath(int32_t Index, const QString& nativeDestination);
    // The data of entry Index, read into memory; nullopt when there is no such entry, its data
    // lies past the end of the file, or it is longer than maxBytes.
    std::optional<QByteArray> readMember(int32_t Index, int64_t maxBytes);
    // Where the data of entry Index lies in the file as it is open now, with the file's path and
    // stamp; none when no file is open or there is no such entry.
    std::optional<ArchiveMemberIdentity> memberIdentity(int32_t Index);
    void ExtractAll(const QString& Destination);
    void CloseArchive();
    // The entry at Index with its place in the file, walking only as far as needed.
    const Entry* entryAt(int32_t Index);

    // Building (the packer and tests use these; the runtime never does).
    bool CreateArchive();
    bool AddFile(const QString& SrcFile);
    bool UpdateHeader();
    bool DeleteFile(int32_t Index);

  private:
    void resetHeader();
    bool readHeader();
    bool ensureWritable();
    bool walkTo(int32_t Index);
    // The file's bytes from offset at: length of them, or fewer where the file ends; an empty
    // view when reading fails. They come from the read window when it holds them; otherwise
    // the window is read again from at, kReadWindow bytes when readAhead says so.
    QByteArrayView bytesAt(int64_t at, int64_t length, bool readAhead);
    void dropReadWindow();
    void adviseSequential(bool sequential);
    QString nativePath() const;
    // The open file's stamp. An archive opened for reading is taken as it was when it was
    // opened: asking the system again for each member of a page costs a call per look-up, and
    // what was read of it (the walked entries) is valid for that state only. One being written
    // grows with each write and is asked each time.
    BinaryFile::Stamp fileStamp() const { return m_writable ? m_file.stamp() : m_openStamp; }

    QString m_fileName;
    mutable QString m_resolvedPath;
    QString m_signature;
    uint8_t m_version = 0;
    int32_t m_fileCount = 0;
    int16_t m_dataStart = 0;
    int32_t m_fileLength = 0;
    bool m_isOpen = false;
    bool m_writable = false;
    BinaryFile m_file;

    // Entries found so far, valid for the file of the given size and modification time.
    std::vector<Entry> m_entries;
    int64_t m_walkOffset = 0; // where the next unwalked entry starts
    bool m_walkFailed = false;
    int64_t m_stampSize = -1;
    // The bytes read last by a walk, and where in the file they start (-1: none).
    QByteArray m_window;
    int64_t m_windowStart = -1;
    int64_t m_windowFileSize = 0;
    int64_t m_stampTime = -1;
    BinaryFile::Stamp m_openStamp; // the file's stamp when it was opened for reading
    // How the system was last told the file is read, and the windows read one after another.
    bool m_sequential = false;
    int m_windowsInARow = 0;
};

// A member name is written into a folder only when it is a plain file name: no separators, no
// drive prefix, not "." or "..", not empty. Other names behave as missing members.
bool isSafeMemberName(const QString& name);

} // namespace korvane
