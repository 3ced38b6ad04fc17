#pragma once

#include "graphics/DecodedPicture.h"
#include "storage/ArchiveMemberIdentity.h"
#include "storage/ArchiveMemberReader.h"

#include <QHash>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvane {

class DecodedPictureCache;

// The pictures of one page decoded ahead: one job per archive member, run by worker threads in
// the order given, each reading the member on the batch's own descriptor and decoding it. The
// page's build takes each picture when it reaches its record, waiting for that job alone, or
// runs the job itself when no worker has begun it. A dropped batch begins no further job.
class PictureDecodeBatch {
  public:
    // Pictures decoded and not yet taken may hold at most this many bytes; a job begun beyond
    // it is left to the build, so that a page of many large pictures does not hold them all
    // twice.
    static constexpr int64_t kMaxHeldBytes = int64_t(96) * 1024 * 1024;
    // Members longer than this are not read ahead; the build reads them as it does others.
    static constexpr int64_t kMaxMemberBytes = int64_t(32) * 1024 * 1024;

    // Opens the archive of the first member and makes a job of each member of that file that
    // the cache does not hold. False when there is nothing to decode.
    bool open(const std::vector<ArchiveMemberIdentity>& members, DecodedPictureCache& cache);
    int jobCount() const { return int(m_jobs.size()); }

    // Runs job `index` on a worker thread unless it was begun or the batch dropped. What it
    // decodes goes into the cache as well.
    void run(int index, DecodedPictureCache& cache);
    // The member's picture if the batch has a job for it: nullopt when it has none or gave its
    // picture already; otherwise the picture (null when its bytes give none to hand over), run
    // here from `bytes` (the member's data, read by the caller) when no worker began it.
    std::optional<std::shared_ptr<const DecodedPicture>>
    take(const ArchiveMemberIdentity& member, const QByteArray& bytes, DecodedPictureCache& cache);
    // No job is begun after this.
    void drop();

  private:
    enum class State { Waiting, Running, Done };
    struct Job {
        ArchiveMemberIdentity member;
        State state = State::Waiting;
        std::shared_ptr<const DecodedPicture> picture;
        bool taken = false;
    };

    // Marks job `index` done with its picture and wakes a build that waits for it.
    void finish(Job& job, std::shared_ptr<const DecodedPicture> picture);

    ArchiveMemberReader m_reader;
    std::vector<Job> m_jobs;
    QHash<ArchiveMemberIdentity, int> m_places;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_dropped = false;
    int64_t m_heldBytes = 0;
};

} // namespace korvane
