#pragma once

#include <cstdint>

namespace korvane {

// The drawing session the vector wrappers share: it is running while at least one wrapper holds
// it, and ends with the last one. Nothing outside has to be started for it; the count shows that
// every wrapper releases what it holds. Hold one as a member: constructing counts in, destroying
// counts out.
class PaintSession {
  public:
    PaintSession();
    ~PaintSession();
    PaintSession(const PaintSession&);
    PaintSession& operator=(const PaintSession&) = default;

    // Non-zero while a session runs: the number of the session, which grows each time a new one
    // starts after the last holder had gone.
    static int32_t token();
    static int32_t holders();

  private:
    static void countIn();
};

} // namespace korvane
