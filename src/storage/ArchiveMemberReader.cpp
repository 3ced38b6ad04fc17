/*
 * Opens an archive only while it still carries the stamp recorded in an identity, and checks each
 * read against that path and stamp before fetching bytes.
 */
#include "storage/ArchiveMemberReader.h"

#include <climits>

namespace korvane {

bool ArchiveMemberReader::open(const ArchiveMemberIdentity& member) {
    m_file.close();
    if (!m_file.open(member.archivePath, BinaryFile::Mode::ReadOnly)) return false;
    m_path = member.archivePath;
    m_stamp = m_file.stamp();
    if (m_stamp.size < 0 || !(m_stamp == member.archive)) {
        m_file.close();
        return false;
    }
    return true;
}

std::optional<QByteArray> ArchiveMemberReader::read(const ArchiveMemberIdentity& member,
                                                    int64_t maxBytes) const {
    if (!m_file.isOpen() || member.archivePath != m_path || !(member.archive == m_stamp))
        return std::nullopt;
    const int64_t length = member.dataLength;
    // The end is tested by subtraction because dataOffset + length could overflow: in a file of
    // 100 bytes with data at 90, a length of 10 fits and 11 is refused.
    if (member.dataOffset < 0 || length < 0 || length > maxBytes ||
        length > m_stamp.size - member.dataOffset || length > int64_t(INT32_MAX))
        return std::nullopt;
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!m_file.readExactly(member.dataOffset, bytes.data(), length)) return std::nullopt;
    return bytes;
}

} // namespace korvane
