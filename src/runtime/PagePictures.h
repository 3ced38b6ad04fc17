#pragma once

#include "graphics/DecodedPicture.h"
#include "runtime/DecodedPictureCache.h"
#include "storage/ArchiveMemberIdentity.h"

#include <QByteArray>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace korvane {

class PictureDecodeBatch;

// The pictures of the window's pages, decoded ahead and kept. When a page's records are known,
// the pictures they name are decoded on worker threads (one fewer than the processor's cores)
// while the build makes the page's objects; each record's step takes its own picture, waiting
// for it alone. Decoded pictures are kept (DecodedPictureCache), so a page shown again decodes
// nothing. The window owns it: its workers end before the window does.
class PagePictures {
  public:
    // The name the worker threads carry, so that they can be told from others.
    static constexpr const char* kThreadName = "korvane-decode";

    PagePictures();
    // Drops what no worker has begun and waits for the rest.
    ~PagePictures();
    PagePictures(const PagePictures&) = delete;
    PagePictures& operator=(const PagePictures&) = delete;

    // Off, nothing is decoded ahead or kept, and every load decodes its bytes itself.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Starts decoding the members, in their order, on the workers; members of another file than
    // the first's, and those already kept, are left out. Drops what an earlier call started and
    // no worker has begun: a page left before its pictures are decoded decodes no more of them.
    void prefetch(const std::vector<ArchiveMemberIdentity>& members);
    // Drops what the last prefetch started and no worker has begun; what runs finishes alone.
    void dropPrefetch();
    // The picture decoded from a member's bytes (read by the caller): the one kept, the one the
    // prefetch decoded (waiting for this member only; decoded here when no worker has begun it),
    // or one decoded here now and kept. Null when the bytes give no picture to hand over or
    // pictures are off: the caller then loads the bytes itself.
    std::shared_ptr<const DecodedPicture> decoded(const ArchiveMemberIdentity& member,
                                                  const QByteArray& bytes);
    // Waits until no worker runs.
    void waitForWorkers();

    DecodedPictureCache& cache() { return m_cache; }

  private:
    DecodedPictureCache m_cache;
    std::shared_ptr<PictureDecodeBatch> m_batch;
    QThreadPool m_workers;
    bool m_enabled = true;
};

} // namespace korvane
