/*
 * Keeps decoded pictures within a byte budget, dropping the least recently used first. A list
 * holds the order of use and a hash maps each member to its list place; both change together with
 * the byte count under one mutex.
 */
#include "runtime/DecodedPictureCache.h"

namespace korvane {

std::shared_ptr<const DecodedPicture>
DecodedPictureCache::find(const ArchiveMemberIdentity& member) {
    const std::lock_guard lock(m_mutex);
    const auto place = m_places.constFind(member);
    if (place == m_places.cend()) return nullptr;
    // Splicing moves the node without invalidating its iterator, so the hash entry stays right.
    m_order.splice(m_order.begin(), m_order, *place);
    return m_order.front().picture;
}

void DecodedPictureCache::insert(const ArchiveMemberIdentity& member,
                                 std::shared_ptr<const DecodedPicture> picture) {
    if (!picture) return;
    const int64_t bytes = picture->pixelBytes();
    // Without this test an oversized picture would empty the cache and still exceed the cap.
    if (bytes > m_capBytes) return;
    const std::lock_guard lock(m_mutex);
    if (const auto place = m_places.constFind(member); place != m_places.cend()) {
        // The old size is subtracted before the erase, which ends the iterator's use.
        m_keptBytes -= (*place)->picture->pixelBytes();
        m_order.erase(*place);
        m_places.erase(place);
    }
    // With a cap of 64, 60 kept and 10 arriving, pictures go from the back until at most 54
    // remain.
    while (!m_order.empty() && m_keptBytes + bytes > m_capBytes) {
        m_keptBytes -= m_order.back().picture->pixelBytes();
        m_places.remove(m_order.back().member);
        m_order.pop_back();
    }
    m_order.push_front(Kept{member, std::move(picture)});
    m_places.insert(member, m_order.begin());
    m_keptBytes += bytes;
}

void DecodedPictureCache::clear() {
    const std::lock_guard lock(m_mutex);
    m_order.clear();
    m_places.clear();
    m_keptBytes = 0;
}

int64_t DecodedPictureCache::keptBytes() const {
    const std::lock_guard lock(m_mutex);
    return m_keptBytes;
}

int DecodedPictureCache::keptCount() const {
    const std::lock_guard lock(m_mutex);
    return int(m_order.size());
}

} // namespace korvane
