#pragma once

#include "controls/text/RtfTextBatch.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace korvane {

// Hands the batches from the reader to the builder. The reader of a long document runs on a
// thread of its own, so the queue is the only place both touch while they run.
class RtfBatchQueue {
  public:
    void put(RtfTextBatch batch);
    // No more batches come; a reader always ends with it, so the builder never waits forever.
    void finish();
    // The next batch, waiting for it if need be; nothing once the reader has finished and every
    // batch was taken. What the reader wrote before finishing is visible after the empty answer.
    std::optional<RtfTextBatch> take();

  private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<RtfTextBatch> m_batches;
    bool m_finished = false;
};

} // namespace korvane
