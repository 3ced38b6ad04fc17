#pragma once

#include <cstdint>

namespace korvane {

// The program's one random source, shared by all its users and never seeded from the clock, so
// that every start of the program draws the same sequence. A 24-bit linear congruential
// generator; values r satisfy 0 <= r < 1.
class ProgramRandom {
  public:
    static double next();
    // Starts the sequence again, as a new start of the program does (for tests).
    static void restart();
};

} // namespace korvane
