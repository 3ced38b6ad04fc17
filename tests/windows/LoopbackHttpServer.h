#pragma once

#include "support/MediaFixtures.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace korvane::test {

// A small HTTP server on 127.0.0.1 for download and web tests. Each path answers with a status and
// a body; a route may leave out the length (the connection's end marks the body's end) or send only
// the first `holdAfter` bytes and then wait, so a test can stop a transfer that is running. The
// server closes with the test.
class LoopbackHttpServer {
  public:
    struct Route {
        int status = 200;
        QByteArray body;
        bool sendLength = true;
        qsizetype holdAfter = -1;
        QByteArray contentType = "application/octet-stream";
    };

    LoopbackHttpServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }
    ~LoopbackHttpServer() { m_server.close(); }

    void route(const QByteArray& path, Route route) { m_routes[path] = std::move(route); }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    int requests() const { return m_requests; }
    // The paths asked for, in the order the requests came, without their queries.
    const QByteArrayList& requestedPaths() const { return m_paths; }

  private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_server);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }
    void answer(QTcpSocket* socket) {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) return;
        ++m_requests;
        const QByteArray target = request.split(' ').value(1);
        const qsizetype query = target.indexOf('?');
        const QByteArray path = query < 0 ? target : target.left(query);
        m_paths.append(path);
        m_pending.remove(socket);
        const Route route = m_routes.value(path, Route{404, "not here"});
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(route.status) + " " + reason(route.status) + "\r\n";
        if (route.sendLength)
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        head += "Content-Type: " + route.contentType + "\r\n";
        head += route.holdAfter >= 0 ? "\r\n" : "Connection: close\r\n\r\n";
        socket->write(head);
        if (route.holdAfter >= 0) {
            socket->write(route.body.left(route.holdAfter));
            socket->flush();
            return; // the rest never comes
        }
        socket->write(route.body);
        socket->disconnectFromHost();
    }
    static QByteArray reason(int status) {
        switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
        }
    }

    QTcpServer m_server;
    QMap<QByteArray, Route> m_routes;
    QMap<QTcpSocket*, QByteArray> m_pending;
    int m_requests = 0;
    QByteArrayList m_paths;
};

} // namespace korvane::test
