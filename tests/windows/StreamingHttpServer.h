#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace korvane::test {

// An HTTP server on 127.0.0.1 that answers every request with a body of `bytes` bytes, sent from
// a thread of its own as fast as the connection takes them, as a server in another process would.
// It serves until it is destroyed; a request head is read to at most 8 KiB.
class StreamingHttpServer {
  public:
    explicit StreamingHttpServer(long long bytes);
    ~StreamingHttpServer();
    StreamingHttpServer(const StreamingHttpServer&) = delete;
    StreamingHttpServer& operator=(const StreamingHttpServer&) = delete;

    bool listening() const { return m_port != 0; }
    QString url(const char* path) const;

  private:
    void serve();
    void answer(int connection) const;

    long long m_bytes;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace korvane::test
