/*
 * Steps one shared state modulo 2^24 and scales it to a fraction; restart() restores the seed.
 */
#include "core/ProgramRandom.h"

namespace korvane {

namespace {

constexpr uint32_t kSeed = 0x50000;
uint32_t state = kSeed;

} // namespace

double ProgramRandom::next() {
    state = (state * 1140671485u + 12820163u) & 0xFFFFFFu;
    return double(state) / double(0x1000000);
}

void ProgramRandom::restart() {
    state = kSeed;
}

} // namespace korvane
