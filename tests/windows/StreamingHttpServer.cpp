/*
 * Serves a body of a chosen length over a loopback socket from one background thread. The
 * constructor binds, listens and starts the thread; serve takes connections one after another and
 * hands each to answer, which reads the request head and streams the body. The destructor sets a
 * stop flag that the loops look at between their waits, then joins the thread. Request contents
 * are not examined, so each path gets the same reply.
 */
#include "StreamingHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace korvane::test {

namespace {
// The longest a poll waits before its loop looks at the stop flag again.
constexpr int kPollMs = 100;
constexpr size_t kHeadLimit = 8192;
// A long long so that std::min can compare it with the bytes left.
constexpr long long kChunk = 1 << 20;
} // namespace

StreamingHttpServer::StreamingHttpServer(long long bytes) : m_bytes(bytes) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) return;
    // The port stays zero, which asks the system for a free one; getsockname then tells which it
    // chose. If a call fails, m_port stays 0, listening() is false and no thread is started.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

StreamingHttpServer::~StreamingHttpServer() {
    m_stopping = true;
    // The listener is closed only after the join, because the thread polls and accepts on it until
    // then.
    if (m_thread.joinable()) m_thread.join();
    if (m_listener >= 0) ::close(m_listener);
}

QString StreamingHttpServer::url(const char* path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path));
}

void StreamingHttpServer::serve() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        // Polling with a timeout instead of blocking in accept lets the thread notice the stop
        // flag when no client comes.
        if (::poll(&waiting, 1, kPollMs) <= 0) continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void StreamingHttpServer::answer(int connection) const {
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kHeadLimit) {
        pollfd readable{connection, POLLIN, 0};
        if (m_stopping || ::poll(&readable, 1, kPollMs) < 0) return;
        if (!(readable.revents & POLLIN)) continue;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        // Zero means the client closed its side before the head was complete.
        if (n <= 0) return;
        head.append(buffer, size_t(n));
    }
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_bytes) +
                              "\r\nContent-Type: application/octet-stream\r\n"
                              "Connection: close\r\n\r\n";
    // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
    // which ends the process by default.
    if (::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) return;
    const std::vector<char> chunk(kChunk, 'g');
    // send may take fewer bytes than offered, so only what it reports is subtracted. With full
    // sends, 2,500,000 bytes go out as 1,048,576 twice and then 402,848.
    for (long long left = m_bytes; left > 0 && !m_stopping;) {
        const ssize_t sent =
            ::send(connection, chunk.data(), size_t(std::min(left, kChunk)), MSG_NOSIGNAL);
        if (sent <= 0) return; // the client went away
        left -= sent;
    }
}

} // namespace korvane::test
