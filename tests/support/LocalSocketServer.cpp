/*
 * Binds and listens on a Unix stream socket in the constructor and gives up the descriptor on
 * close, which leaves the socket file in place. Connections are queued but not accepted here.
 */
#include "support/LocalSocketServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace korvane::test {

LocalSocketServer::LocalSocketServer(const QString& path, bool closed) {
    QDir().mkpath(QFileInfo(path).path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A name of exactly the array's size is refused too, since one byte must remain for the
    // closing zero that address{} supplies; m_ok then stays false.
    if (size_t(name.size()) >= sizeof(address.sun_path)) return;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_ok = m_fd >= 0 &&
           ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
           ::listen(m_fd, 4) == 0;
    if (closed) close();
}

LocalSocketServer::~LocalSocketServer() {
    close();
}

void LocalSocketServer::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

} // namespace korvane::test
