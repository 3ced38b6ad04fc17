#pragma once

#include "core/BinaryFile.h"
#include "storage/ArchiveMemberIdentity.h"

#include <QByteArray>

#include <optional>

namespace korvane {

// Reads members of one archive file by their identities, on a descriptor of its own, so that
// worker threads read while the archive's own reader walks and reads on the interface thread.
// Every read names its offset and shares no window or position: several threads may read at
// once.
class ArchiveMemberReader {
  public:
    // Opens the file the identity names; false when it is missing or no longer the file of
    // that stamp (changed or replaced since the identity was taken).
    bool open(const ArchiveMemberIdentity& member);
    // The member's data; none when it is not a member of the opened file, lies past the end of
    // the file, is longer than maxBytes or cannot be read whole.
    std::optional<QByteArray> read(const ArchiveMemberIdentity& member, int64_t maxBytes) const;

  private:
    BinaryFile m_file;
    QString m_path;
    BinaryFile::Stamp m_stamp;
};

} // namespace korvane
