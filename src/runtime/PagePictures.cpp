/*
 * Decodes a page's pictures on a pool of worker threads and hands each over on request. prefetch()
 * queues one job per picture of a shared batch. decoded() asks that batch first, then the cache,
 * and at last decodes on the calling thread.
 */
#include "runtime/PagePictures.h"

#include "runtime/PictureDecodeBatch.h"

#include <QThread>

#include <algorithm>

#include <pthread.h>

namespace korvane {

namespace {

void nameWorkerThread() {
    thread_local bool named = false;
    if (named) return;
    named = true;
    pthread_setname_np(pthread_self(), PagePictures::kThreadName);
}

} // namespace

PagePictures::PagePictures() {
    // The interface thread keeps a core for the build itself.
    m_workers.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

PagePictures::~PagePictures() {
    dropPrefetch();
    m_workers.waitForDone();
}

void PagePictures::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (enabled) return;
    dropPrefetch();
    // Waiting comes before clearing: a job still running holds a pointer to the cache and could
    // use it after it was emptied.
    m_workers.waitForDone();
    m_cache.clear();
}

void PagePictures::prefetch(const std::vector<ArchiveMemberIdentity>& members) {
    dropPrefetch();
    if (!m_enabled) return;
    auto batch = std::make_shared<PictureDecodeBatch>();
    if (!batch->open(members, m_cache)) return;
    m_batch = batch;
    DecodedPictureCache* cache = &m_cache;
    // Each job shares ownership of the batch, so a running one can finish after dropPrefetch() has
    // reset m_batch.
    for (int i = 0; i < batch->jobCount(); ++i)
        m_workers.start([batch, i, cache] {
            nameWorkerThread();
            batch->run(i, *cache);
        });
}

void PagePictures::dropPrefetch() {
    if (!m_batch) return;
    m_batch->drop();
    m_workers.clear();
    m_batch.reset();
}

std::shared_ptr<const DecodedPicture> PagePictures::decoded(const ArchiveMemberIdentity& member,
                                                            const QByteArray& bytes) {
    if (!m_enabled) return nullptr;
    if (m_batch) {
        // An engaged result ends the search, even when the picture inside it is null.
        if (auto taken = m_batch->take(member, bytes, m_cache)) return std::move(*taken);
    }
    if (auto kept = m_cache.find(member)) return kept;
    auto picture = DecodedPicture::decode(bytes);
    m_cache.insert(member, picture);
    return picture;
}

void PagePictures::waitForWorkers() {
    m_workers.waitForDone();
}

} // namespace korvane
