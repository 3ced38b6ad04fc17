/*
 * Decodes a page's pictures ahead of its build, with workers and the build sharing one table of
 * jobs. Under the mutex, whichever of run() and take() first moves a job from Waiting to Running
 * decodes it, and finish() publishes the result. open() must be over before either is called: they
 * hold references into m_jobs, which growth would invalidate.
 */
#include "runtime/PictureDecodeBatch.h"

#include "runtime/DecodedPictureCache.h"

namespace korvane {

bool PictureDecodeBatch::open(const std::vector<ArchiveMemberIdentity>& members,
                              DecodedPictureCache& cache) {
    if (members.empty() || !m_reader.open(members.front())) return false;
    const ArchiveMemberIdentity& first = members.front();
    for (const ArchiveMemberIdentity& member : members) {
        if (member.archivePath != first.archivePath || !(member.archive == first.archive) ||
            member.dataLength > kMaxMemberBytes || m_places.contains(member) || cache.find(member))
            continue;
        // The size before the append is the new job's index; a repeated member is skipped above,
        // so it keeps one job.
        m_places.insert(member, int(m_jobs.size()));
        m_jobs.emplace_back().member = member;
    }
    return !m_jobs.empty();
}

void PictureDecodeBatch::run(int index, DecodedPictureCache& cache) {
    Job& job = m_jobs[size_t(index)];
    {
        const std::lock_guard lock(m_mutex);
        // Beyond the bytes held, the job is left to the build, which reads and decodes the
        // member when it reaches its record.
        if (m_dropped || job.state != State::Waiting || m_heldBytes >= kMaxHeldBytes) return;
        job.state = State::Running;
    }
    // Reading and decoding run unlocked, so jobs can overlap; the Running state keeps others off
    // this one.
    const auto bytes = m_reader.read(job.member, kMaxMemberBytes);
    auto picture = bytes ? DecodedPicture::decode(*bytes) : nullptr;
    if (picture) cache.insert(job.member, picture);
    finish(job, std::move(picture));
}

void PictureDecodeBatch::finish(Job& job, std::shared_ptr<const DecodedPicture> picture) {
    {
        const std::lock_guard lock(m_mutex);
        // The limit is tested before decoding, so it can be passed: at 90 MiB held, a 20 MiB
        // picture still makes 110.
        if (picture) m_heldBytes += picture->pixelBytes();
        job.picture = std::move(picture);
        // A failed decode also ends as Done, with a null picture, or take() would wait forever.
        job.state = State::Done;
    }
    m_finished.notify_all();
}

std::optional<std::shared_ptr<const DecodedPicture>>
PictureDecodeBatch::take(const ArchiveMemberIdentity& member, const QByteArray& bytes,
                         DecodedPictureCache& cache) {
    const auto place = m_places.constFind(member);
    if (place == m_places.cend()) return std::nullopt;
    Job& job = m_jobs[size_t(*place)];
    std::unique_lock lock(m_mutex);
    if (job.state == State::Waiting) {
        job.state = State::Running;
        // finish() locks the same non-recursive mutex, so it must be released first.
        lock.unlock();
        auto picture = DecodedPicture::decode(bytes);
        if (picture) cache.insert(member, picture);
        finish(job, std::move(picture));
        lock.lock();
    }
    m_finished.wait(lock, [&] { return job.state == State::Done; });
    // A member named by two records is the job's only once; the second finds the cache.
    if (job.taken) return std::nullopt;
    job.taken = true;
    if (job.picture) m_heldBytes -= job.picture->pixelBytes();
    return std::move(job.picture);
}

// A job already Running still completes, so a waiting take() is woken.
void PictureDecodeBatch::drop() {
    const std::lock_guard lock(m_mutex);
    m_dropped = true;
}

} // namespace korvane
