/*
 * Holds one process-wide switch that starts as whether the processor has AVX2; tests can turn it
 * off, but never on without AVX2.
 */
#include "graphics/BilinearFour.h"

#include <atomic>

namespace korvane {

namespace {

std::atomic<bool>& vectorSamplingSwitch() {
    static std::atomic<bool> enabled{__builtin_cpu_supports("avx2") != 0};
    return enabled;
}

} // namespace

bool vectorSamplingAvailable() {
    return vectorSamplingSwitch().load(std::memory_order_relaxed);
}

void setVectorSamplingForTesting(bool enabled) {
    vectorSamplingSwitch().store(enabled && __builtin_cpu_supports("avx2") != 0);
}

} // namespace korvane
