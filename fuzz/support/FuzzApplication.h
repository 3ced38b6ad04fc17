#pragma once

namespace korvane::fuzz {

// The one widget application of a fuzzing process, on the offscreen platform, for readers whose
// results are controls and windows.
class FuzzApplication {
  public:
    static void ensure();
};

} // namespace korvane::fuzz
