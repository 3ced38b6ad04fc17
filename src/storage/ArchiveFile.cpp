/*
 * Reads and writes an archive made of a short header and entries that hold a name length, the
 * name, a data length and the data. There is no directory, so an entry is found by walking the
 * headers from the first one; those found are remembered, even across reopening, while the file's
 * size and modification time stay the same. Reading needs OpenArchive first, and the file is
 * switched to read-write only when a change is made. AddFile counts in memory, so UpdateHeader
 * must follow before the archive is closed.
 */
#include "storage/ArchiveFile.h"

#include "core/AnsiCodepage.h"
#include "core/PathResolver.h"
#include "core/PlatformServices.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace korvane {

namespace {

// Low byte first: 0F 00 gives 15. The bytes pass through uint8_t because a signed char of 0x80 or
// more would widen to a negative number and fill the upper bits.
int16_t readInt16(const char* p) {
    return int16_t(uint16_t(uint8_t(p[0])) | uint16_t(uint8_t(p[1])) << 8);
}

// Widened to uint32_t before shifting, since a promoted int shifted by 24 could run into its sign
// bit. FF FF FF FF gives -1, which walkTo() treats as a broken length.
int32_t readInt32(const char* p) {
    return int32_t(uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 |
                   uint32_t(uint8_t(p[2])) << 16 | uint32_t(uint8_t(p[3])) << 24);
}

void putInt16(char* p, int16_t value) {
    const auto v = uint16_t(value);
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

// Shifts the unsigned value, so negative numbers need no special case; 300 is stored as 2C 01 00
// 00.
void putInt32(char* p, int32_t value) {
    const auto v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// The part of a path after its last separator: project paths use "\", native paths "/", and
// either may come here.
QString fileNameOfPath(const QString& path) {
    // In "Data\img/a.png" the separators stand at 4 and 8, so the name starts at 9: "a.png".
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? path : path.mid(cut + 1);
}

} // namespace

// Accepts a name only if it stays a single file in the folder it is joined to: "a.png" passes,
// "..\a.png" and "C:a.png" do not. ExtractAll depends on this, as it puts the stored name straight
// after the destination.
bool isSafeMemberName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0))) return false;
    // A drive prefix ("C:") or any other colon has no place in a plain file name.
    return !name.contains(u':');
}

ArchiveFile::~ArchiveFile() {
    CloseArchive();
    m_fileName.clear();
}

void ArchiveFile::setFileName(const QString& projectPath) {
    // Another path drops what was learned of the old file; the same path keeps it, so reopening
    // need not walk again. A size of -1 matches no real file and makes the next OpenArchive start
    // over.
    if (projectPath != m_fileName) {
        m_entries.clear();
        dropReadWindow();
        m_stampSize = -1;
        m_resolvedPath.clear();
    }
    m_fileName = projectPath;
}

QString ArchiveFile::nativePath() const {
    // Resolving walks the folders, so the result is kept; OpenArchive resolves again when the
    // file is no longer where it was.
    if (m_resolvedPath.isEmpty()) m_resolvedPath = PathResolver::resolve(m_fileName);
    return m_resolvedPath;
}

void ArchiveFile::resetHeader() {
    m_signature = QStringLiteral("   ");
    m_version = 0;
    m_fileCount = 0;
    m_dataStart = 0;
    m_fileLength = 0;
}

// Layout: bytes 0-2 signature, 3 version, 4-7 entry count, 8-9 data start, 10-13 total data
// length. An empty file thus gives a count and a data start of 0, and no entry is found in it.
bool ArchiveFile::readHeader() {
    char header[kHeaderSize] = {};
    // A file shorter than the header reads as zeros where it ends.
    if (m_file.readAt(0, header, kHeaderSize) < 0) return false;
    m_signature = AnsiCodepage::decode(QByteArrayView(header, 3));
    m_version = uint8_t(header[3]);
    m_fileCount = readInt32(header + 4);
    m_dataStart = readInt16(header + 8);
    m_fileLength = readInt32(header + 10);
    return true;
}

bool ArchiveFile::OpenArchive() {
    CloseArchive();
    resetHeader();
    bool opened = m_file.open(nativePath(), BinaryFile::Mode::ReadOnly);
    // The kept path may be out of date, so it is resolved once more, but only when nothing was
    // found there. A file that exists and cannot be opened is a failure, not a missing archive.
    if (!opened && m_file.lastOpenFoundNothing()) {
        m_resolvedPath.clear();
        opened = m_file.open(nativePath(), BinaryFile::Mode::ReadOnly);
    }
    if (!opened) {
        if (!m_file.lastOpenFoundNothing()) return false;
        m_resolvedPath.clear();
        // A missing archive reads as one without entries; it is never created by reading.
        m_entries.clear();
        dropReadWindow();
        m_stampSize = -1;
        m_isOpen = true;
        return true;
    }
    // The member headers of a large archive lie far apart: reading ahead of each would read
    // much of the file on a slow disc.
    m_file.adviseRandomAccess();
    m_sequential = false;
    m_windowsInARow = 0;
    if (!readHeader()) {
        m_file.close();
        return false;
    }
    m_openStamp = m_file.stamp();
    const int64_t size = m_openStamp.size;
    const int64_t stamp = m_openStamp.modificationTime;
    // An unchanged size and time mean that the entries, the read window and the walk position
    // still hold. Otherwise the walk restarts. The data start counts from 1, so a stored 15 means
    // offset 14, right after the header; a value below 1 points nowhere and ends the walk before
    // it begins.
    if (size != m_stampSize || stamp != m_stampTime) {
        m_entries.clear();
        dropReadWindow();
        m_walkOffset = int64_t(m_dataStart) - 1;
        m_walkFailed = m_dataStart < 1;
        m_stampSize = size;
        m_stampTime = stamp;
    }
    m_isOpen = true;
    m_writable = false;
    return true;
}

void ArchiveFile::CloseArchive() {
    if (!m_isOpen) return;
    m_file.close();
    // The read window stays for the next opening of the unchanged file: the look-ups of one page
    // each open the archive, and their headers mostly lie in the window the first one read.
    if (m_writable) dropReadWindow();
    // The counts are cleared here, so additions that UpdateHeader has not yet written are no
    // longer counted.
    resetHeader();
    m_isOpen = false;
    m_writable = false;
}

// Returns up to length bytes at the offset, from the window or by refilling it there. The view
// points into m_window, so the next call may invalidate it. With 500 bytes held from 1000, a
// request for 262 at 1400 would need to reach 1662 and causes a new read, unless the file ends at
// 1500: then the 100 bytes left are returned, as reading again could find no more. Callers
// therefore check the size they got.
QByteArrayView ArchiveFile::bytesAt(int64_t at, int64_t length, bool readAhead) {
    const int64_t windowEnd = m_windowStart + int64_t(m_window.size());
    // An archive being written keeps no window: what it holds may have been written over.
    const bool held = !m_writable && m_windowStart >= 0 && at >= m_windowStart && at <= windowEnd &&
                      (at + length <= windowEnd || windowEnd >= m_windowFileSize);
    if (!held) {
        // One filled window may be a single look-up; a second in a row shows a walk through small
        // members, where the system's own reading ahead pays.
        if (readAhead && ++m_windowsInARow >= 2) adviseSequential(true);
        m_window.resize(qsizetype(std::max(length, readAhead ? kReadWindow : int64_t(0))));
        const int64_t got = m_file.readAt(at, m_window.data(), int64_t(m_window.size()));
        m_window.resize(qsizetype(std::max(got, int64_t(0))));
        m_windowStart = got < 0 ? -1 : at;
        if (got < 0) return {};
    }
    const int64_t offset = at - m_windowStart;
    return QByteArrayView(m_window).sliced(
        qsizetype(offset), qsizetype(std::min(length, int64_t(m_window.size()) - offset)));
}

void ArchiveFile::adviseSequential(bool sequential) {
    // The system is told only when the pattern changes, not for each window.
    if (sequential == m_sequential) return;
    m_sequential = sequential;
    if (sequential)
        m_file.adviseSequentialAccess();
    else
        m_file.adviseRandomAccess();
}

void ArchiveFile::dropReadWindow() {
    m_window = QByteArray();
    m_windowStart = -1;
}

// Extends m_entries up to Index, going on from where the last walk stopped. Once m_walkFailed is
// set the broken place is not read again, while the entries before it stay usable.
bool ArchiveFile::walkTo(int32_t Index) {
    if (Index < 0 || Index >= m_fileCount || !m_file.isOpen()) return false;
    const int64_t fileSize = fileStamp().size;
    m_windowFileSize = fileSize;
    // Most names are short: one read takes the whole entry header; longer names read again.
    constexpr int64_t kShortHeader = 2 + 256 + 4;
    while (!m_walkFailed && size_t(Index) >= m_entries.size()) {
        const int64_t at = m_walkOffset;
        // The headers after a small member lie close together, so the read takes those that
        // follow too; after a large one it takes only the header.
        const bool readAhead = m_entries.empty() || m_entries.back().dataLength < kSmallMember;
        if (!readAhead) {
            adviseSequential(false);
            m_windowsInARow = 0;
        }
        QByteArrayView header = bytesAt(at, kShortHeader, readAhead);
        // A file ending before the two length bytes is handled like a negative length: the walk
        // stops here.
        const int16_t nameLength = header.size() >= 2 ? readInt16(header.data()) : int16_t(-1);
        if (nameLength < 0) {
            m_walkFailed = true;
            break;
        }
        const int64_t headerSize = 2 + int64_t(nameLength) + 4;
        // A name of 300 bytes needs 306, more than the 262 asked for first, so the header is read
        // again at its full size; if it is still short, the file ends inside it.
        if (header.size() < headerSize) header = bytesAt(at, headerSize, false);
        if (header.size() < headerSize) {
            m_walkFailed = true;
            break;
        }
        Entry entry;
        entry.name = AnsiCodepage::decode(header.sliced(2, nameLength));
        entry.dataLength = readInt32(header.data() + 2 + nameLength);
        entry.headerOffset = at;
        entry.dataOffset = at + headerSize;
        if (entry.dataLength < 0) {
            m_walkFailed = true;
            break;
        }
        // A header at 14 with a 5-byte name takes 11 bytes, so its data starts at 25; 100 bytes of
        // data put the next header at 125.
        m_walkOffset = entry.dataOffset + entry.dataLength;
        // Stored before the size test below, so a member cut off by the end of the file is still
        // listed with its name; extractToNativePath() and readMember() compare it with the file
        // size and refuse it.
        m_entries.push_back(std::move(entry));
        // Entries past the end of the file cannot exist; stop rather than read zeros forever.
        if (m_walkOffset > fileSize) m_walkFailed = true;
    }
    return size_t(Index) < m_entries.size();
}

// The pointer leads into m_entries, so it must not be kept across calls that extend or clear the
// list.
const ArchiveFile::Entry* ArchiveFile::entryAt(int32_t Index) {
    if (!m_isOpen || !walkTo(Index)) return nullptr;
    return &m_entries[size_t(Index)];
}

std::optional<ArchiveEntryInfo> ArchiveFile::GetFileInfo(int32_t Index) {
    const Entry* entry = entryAt(Index);
    if (entry == nullptr) return std::nullopt;
    ArchiveEntryInfo info;
    info.setFileName(entry->name);
    info.setLength(entry->dataLength);
    return info;
}

bool ArchiveFile::ExtractFile(int32_t Index, const QString& Destination) {
    return extractToNativePath(Index, PathResolver::resolve(Destination));
}

bool ArchiveFile::extractToNativePath(int32_t Index, const QString& target) {
    const Entry* entry = entryAt(Index);
    if (entry == nullptr) return false;
    // A member without data makes no file at all.
    if (entry->dataLength == 0) return true;
    // Tested before the target is opened, so a cut-off member does not touch a file already there.
    if (entry->dataOffset + entry->dataLength > fileStamp().size) return false;
    BinaryFile out;
    if (!out.open(target, BinaryFile::Mode::CreateReadWrite)) return false;
    if (!m_file.copyRangeTo(entry->dataOffset, entry->dataLength, out, 0)) {
        // Closed first, because some systems refuse to remove a file that is still open.
        out.close();
        QFile::remove(target); // no half-written member is left behind
        return false;
    }
    return true;
}

std::optional<QByteArray> ArchiveFile::readMember(int32_t Index, int64_t maxBytes) {
    const Entry* entry = entryAt(Index);
    // The limit and the file size are tested before the buffer is made, so a wrong length field
    // cannot ask for a huge allocation.
    if (entry == nullptr || entry->dataLength < 0 || entry->dataLength > maxBytes ||
        entry->dataOffset + entry->dataLength > fileStamp().size)
        return std::nullopt;
    QByteArray bytes(qsizetype(entry->dataLength), Qt::Uninitialized);
    if (m_file.readAt(entry->dataOffset, bytes.data(), entry->dataLength) != entry->dataLength)
        return std::nullopt;
    return bytes;
}

std::optional<ArchiveMemberIdentity> ArchiveFile::memberIdentity(int32_t Index) {
    const Entry* entry = entryAt(Index);
    if (entry == nullptr || !m_file.isOpen()) return std::nullopt;
    const BinaryFile::Stamp stamp = fileStamp();
    if (stamp.size < 0) return std::nullopt;
    // Path, file stamp and place together tell this member's data from that of a changed or
    // different archive.
    return ArchiveMemberIdentity{nativePath(), stamp, entry->dataOffset, entry->dataLength};
}

void ArchiveFile::ExtractAll(const QString& Destination) {
    if (!m_isOpen) return;
    for (int32_t i = 0; i < m_fileCount; ++i) {
        // The entries after an unreadable one cannot be located, so the loop ends there; a member
        // that merely fails to extract does not stop the others.
        const Entry* entry = entryAt(i);
        if (entry == nullptr) break;
        // The name is appended as it is, so Destination must end with a separator.
        if (isSafeMemberName(entry->name)) ExtractFile(i, Destination + entry->name);
    }
}

// Reading asks only for read access; the file is reopened for writing at the first change and
// stays so until it is closed.
bool ArchiveFile::ensureWritable() {
    if (!m_isOpen) return false;
    if (m_writable) return true;
    dropReadWindow();
    if (!m_file.open(nativePath(), BinaryFile::Mode::ReadWrite)) return false;
    m_writable = true;
    return true;
}

bool ArchiveFile::CreateArchive() {
    CloseArchive();
    m_signature = QStringLiteral("Arc");
    m_version = 1;
    // Counted from 1: the header fills offsets 0 to 13, and the first entry begins at offset 14.
    m_dataStart = 15;
    m_fileCount = 0;
    m_fileLength = 0;
    m_entries.clear();
    m_stampSize = -1;
    if (!m_file.open(nativePath(), BinaryFile::Mode::CreateReadWrite)) return false;
    char header[kHeaderSize] = {'A', 'r', 'c', char(1)};
    putInt32(header + 4, 0);
    putInt16(header + 8, 15);
    putInt32(header + 10, 0);
    if (!m_file.writeAt(0, header, kHeaderSize)) {
        m_file.close();
        return false;
    }
    m_isOpen = true;
    m_writable = true;
    return true;
}

// Appends one entry at the end of the file, storing only the last part of the source path as its
// name. Into a new archive of 14 bytes, "a.txt" with 100 bytes puts an 11-byte header at 14 and
// the data at 25, leaving a file of 125 bytes.
bool ArchiveFile::AddFile(const QString& SrcFile) {
    if (!ensureWritable()) return false;
    BinaryFile source;
    if (!source.open(PathResolver::resolve(SrcFile), BinaryFile::Mode::ReadOnly)) return false;
    const int64_t length = source.size();
    const QByteArray name = AnsiCodepage::encode(fileNameOfPath(SrcFile));
    // Sizes beyond the format's signed fields are an overflow, not a silently wrapped entry.
    if (length < 0 || length > std::numeric_limits<int32_t>::max() ||
        name.size() > std::numeric_limits<int16_t>::max() ||
        int64_t(m_fileLength) + length > std::numeric_limits<int32_t>::max() ||
        m_fileCount == std::numeric_limits<int32_t>::max())
        return false;
    const int64_t at = m_file.size();
    QByteArray header(2 + name.size() + 4, Qt::Uninitialized);
    putInt16(header.data(), int16_t(name.size()));
    std::memcpy(header.data() + 2, name.constData(), size_t(name.size()));
    putInt32(header.data() + 2 + name.size(), int32_t(length));
    // The finished file must also stay within the 32-bit range, headers included, which the sum of
    // data lengths tested above does not cover.
    if (at < 0 || at + header.size() + length > std::numeric_limits<int32_t>::max() ||
        !m_file.writeAt(at, header.constData(), header.size()) ||
        !source.copyRangeTo(0, length, m_file, at + header.size()))
        return false;
    // Counted only after header and data are both written, so a failed addition is not included in
    // the totals.
    m_fileCount += 1;
    m_fileLength += int32_t(length);
    m_stampSize = -1; // the file changed under the remembered entries
    m_entries.clear();
    return true;
}

// Writes just the count at offset 4 and the total at offset 10; signature, version and data start
// keep their bytes on disc.
bool ArchiveFile::UpdateHeader() {
    if (!ensureWritable()) return false;
    char count[4];
    char length[4];
    putInt32(count, m_fileCount);
    putInt32(length, m_fileLength);
    m_stampSize = -1;
    m_entries.clear();
    return m_file.writeAt(4, count, 4) && m_file.writeAt(10, length, 4);
}

// Rebuilds the archive without the entry, then reopens it, so later entries move down by one
// index. The kept entries are gathered in memory before anything is written, which takes about as
// much room as the new archive. On failure the old file stays in place and the user sees a
// message.
bool ArchiveFile::DeleteFile(int32_t Index) {
    if (!m_isOpen) return false;
    QString failure;
    const QString path = nativePath();
    {
        // The new archive is written beside the old one and takes its place only when complete.
        QSaveFile work(path);
        if (!work.open(QIODevice::WriteOnly)) {
            failure = work.errorString();
        } else {
            int32_t count = 0;
            int32_t total = 0;
            QByteArray body;
            bool ok = true;
            for (int32_t i = 0; i < m_fileCount && ok; ++i) {
                // The entry to be dropped is looked up as well, since the walk can reach the later
                // ones only through its length.
                const Entry* entry = entryAt(i);
                if (entry == nullptr) {
                    ok = false;
                    failure = QStringLiteral("Bad record length");
                    break;
                }
                if (i == Index) continue;
                // Header and data are copied as one piece: with the header at 14, the data at 25
                // and 100 bytes of it, the span is 111.
                const int64_t span = entry->dataOffset + entry->dataLength - entry->headerOffset;
                QByteArray bytes(span, Qt::Uninitialized);
                if (!m_file.readExactly(entry->headerOffset, bytes.data(), span)) {
                    ok = false;
                    failure = QStringLiteral("Input past end of file");
                    break;
                }
                body += bytes;
                ++count;
                total += entry->dataLength;
            }
            // Without this test an index outside the archive would match no entry, and an
            // unchanged copy would pass for a deletion.
            if (ok && (Index < 0 || Index >= m_fileCount)) {
                ok = false;
                failure = QStringLiteral("Subscript out of range");
            }
            if (ok) {
                char header[kHeaderSize] = {};
                // Padded or cut to exactly three bytes, because the copy below reads three
                // whatever the signature holds.
                const QByteArray signature =
                    AnsiCodepage::encode(m_signature).leftJustified(3, ' ', true);
                std::memcpy(header, signature.constData(), 3);
                header[3] = char(m_version);
                putInt32(header + 4, count);
                putInt16(header + 8, kHeaderSize + 1);
                putInt32(header + 10, total);
                ok = work.write(header, kHeaderSize) == kHeaderSize &&
                     work.write(body) == body.size();
                if (ok && !work.commit()) {
                    ok = false;
                    failure = work.errorString();
                } else if (!ok) {
                    failure = work.errorString();
                }
            }
            if (!ok) work.cancelWriting();
        }
    }
    // The text alone decides between failure and success here, so a new way to fail must set it as
    // well as ok.
    if (!failure.isEmpty()) {
        PlatformServices::current().messageBox(QStringLiteral("Error:DeleteFile()\n") + failure,
                                               MsgBox::Exclamation, QStringLiteral("Error"));
        return false;
    }
    // The open handle belongs to the file that was replaced, so it is closed and the new one is
    // walked from its start.
    CloseArchive();
    m_stampSize = -1;
    m_entries.clear();
    return OpenArchive();
}

} // namespace korvane
