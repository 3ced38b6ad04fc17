#pragma once

#include <QString>

namespace korvane::test {

// A local (Unix) socket at a path, listening while the object lives, as a server listens; made
// `closed`, it is what a server that ended leaves: the file stays, nothing answers. The path's
// folders are made.
class LocalSocketServer {
  public:
    LocalSocketServer(const QString& path, bool closed = false);
    ~LocalSocketServer();
    LocalSocketServer(const LocalSocketServer&) = delete;
    LocalSocketServer& operator=(const LocalSocketServer&) = delete;

    bool ok() const { return m_ok; }

  private:
    void close();

    int m_fd = -1;
    bool m_ok = false;
};

} // namespace korvane::test
