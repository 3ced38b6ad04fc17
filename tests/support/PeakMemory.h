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

    // Runs the case `testName` of this test program in a fresh copy of it and returns the growth
    // that the case reported, so that a measure is the same whatever ran before it: memory that
    // earlier cases freed and the process kept would hide the growth of the work. -1, with a
    // failure of the calling case, when the copy failed or reported nothing.
    static int64_t growthInFreshProcess(const char* testName);
    // Whether this copy of the program was started by growthInFreshProcess: its measured case
    // runs, and skips otherwise.
    static bool measuring();
    // Reports the growth to growthInFreshProcess.
    static void report(int64_t growth);
};

} // namespace korvane::test
