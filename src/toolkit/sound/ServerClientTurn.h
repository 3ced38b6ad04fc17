#pragma once

#include <chrono>
#include <mutex>

namespace korvane {

// One sound server client opens or closes at a time in the program: JACK's client library
// broke (a fault in its own threads) where several outputs of one program opened and closed
// their clients at once. A turn that does not come within kWait (a client that waits for good
// on a server that never answers holds it) is taken anyway, so that one hung open never keeps
// the program's sound from every server after it.
class ServerClientTurn {
  public:
    ServerClientTurn();
    ~ServerClientTurn();
    ServerClientTurn(const ServerClientTurn&) = delete;
    ServerClientTurn& operator=(const ServerClientTurn&) = delete;

    static constexpr std::chrono::milliseconds kWait{3000};

  private:
    bool m_held = false;
};

} // namespace korvane
