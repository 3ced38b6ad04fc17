#pragma once

#include "core/BinaryFile.h"

#include <QHashFunctions>
#include <QString>

#include <cstdint>

namespace korvane {

// Which member of which archive file: the file's path and stamp (device, inode, size and
// modification time) and where the member's data lies in it. Two identities are equal only for
// the same bytes of the same unchanged file, so what was made of a member's data can be kept
// under its identity; a file that changed, or was put in the other's place, never matches.
struct ArchiveMemberIdentity {
    QString archivePath; // native path
    BinaryFile::Stamp archive;
    int64_t dataOffset = 0;
    int64_t dataLength = 0;

    bool operator==(const ArchiveMemberIdentity&) const = default;
};

inline size_t qHash(const ArchiveMemberIdentity& member, size_t seed = 0) {
    return qHashMulti(seed, member.archivePath, member.archive.inode, member.archive.size,
                      member.archive.modificationTime, member.dataOffset, member.dataLength);
}

} // namespace korvane
