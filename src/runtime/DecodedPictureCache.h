#pragma once

#include "graphics/DecodedPicture.h"
#include "storage/ArchiveMemberIdentity.h"

#include <QHash>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

namespace korvane {

// The pictures decoded from archive members, kept so that a page shown again takes its pictures
// without decoding them again. Keyed by the member's identity (never by content: the archive is
// read-only while the runtime runs, and a changed or replaced file has other identities). At
// most capBytes of pixels are kept; the picture used least recently goes first, and a picture
// larger than the cap is not kept. Worker threads and the interface thread use it at once.
class DecodedPictureCache {
  public:
    static constexpr int64_t kDefaultCapBytes = int64_t(64) * 1024 * 1024;

    explicit DecodedPictureCache(int64_t capBytes = kDefaultCapBytes) : m_capBytes(capBytes) {}

    // The member's picture, which becomes the one used most recently; null when none is kept.
    std::shared_ptr<const DecodedPicture> find(const ArchiveMemberIdentity& member);
    void insert(const ArchiveMemberIdentity& member, std::shared_ptr<const DecodedPicture> picture);
    void clear();

    int64_t capBytes() const { return m_capBytes; }
    int64_t keptBytes() const;
    int keptCount() const;

  private:
    struct Kept {
        ArchiveMemberIdentity member;
        std::shared_ptr<const DecodedPicture> picture;
    };
    using Order = std::list<Kept>; // most recently used first

    const int64_t m_capBytes;
    mutable std::mutex m_mutex;
    Order m_order;
    QHash<ArchiveMemberIdentity, Order::iterator> m_places;
    int64_t m_keptBytes = 0;
};

} // namespace korvane
