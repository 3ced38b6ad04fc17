#pragma once

#include <cstdint>
#include <functional>

namespace korvane::test {

// How much memory a piece of work takes at its peak: the process's peak resident size is reset
// before the work and read after it, less what was resident before. Hostile inputs are checked
// with it against the memory a reader may take, whatever the machine's speed.
class PeakMemory {
  public:
    static constexpr int64_t kGiB = int64_t(1) << 30;
    // The peak growth in bytes while `work` ran, or more where the peak cannot be reset; -1 where
    // the system tells no sizes at all, which fails the check of the caller.
    static int64_t growthDuring(const std::function<void()>& work);
};

} // namespace korvane::test
