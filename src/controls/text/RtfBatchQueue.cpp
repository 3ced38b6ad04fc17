/*
 * Passes batches between threads in the order they were put, under one mutex.
 */
#include "controls/text/RtfBatchQueue.h"

#include <utility>

namespace korvane {

void RtfBatchQueue::put(RtfTextBatch batch) {
    {
        const std::lock_guard lock(m_mutex);
        m_batches.push_back(std::move(batch));
    }
    // Notifying after the lock is released spares the woken thread a wait for the mutex.
    m_ready.notify_one();
}

void RtfBatchQueue::finish() {
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_ready.notify_one();
}

std::optional<RtfTextBatch> RtfBatchQueue::take() {
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_finished || !m_batches.empty(); });
    // Testing for emptiness, not m_finished, lets batches still queued at the finish come out
    // first.
    if (m_batches.empty()) return std::nullopt;
    RtfTextBatch batch = std::move(m_batches.front());
    m_batches.pop_front();
    return batch;
}

} // namespace korvane
