#include "support/ui/TestDisplay.h"

#include "support/ui/DisplayWaits.h"
#include "support/ui/XcbAtom.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <cstdlib>
#include <memory>

namespace korvane::test {

namespace {

struct ConnectionCloser {
    void operator()(xcb_connection_t* link) const { xcb_disconnect(link); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

bool owned(xcb_connection_t* link, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(link, xcb_get_selection_owner(link, selection), nullptr);
    const bool held = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return held;
}

} // namespace

TestDisplay::~TestDisplay() {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.terminate();
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished(10000);
    }
}

bool TestDisplay::start(QSize size) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is missing: run scripts/setup");
        return false;
    }
    // The server's own messages are of no use to the test and would fill a pipe nobody reads.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The number comes once the server accepts clients.
    QByteArray number;
    QDeadlineTimer deadline(kDisplayWaitMs);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning) break;
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        m_error = QStringLiteral("Xvfb did not start");
        return false;
    }
    m_name = QLatin1Char(':') + QString::fromLatin1(number).trimmed();
    return true;
}

bool TestDisplay::waitOwned(const QByteArray& selectionKind, QProcess& owner, int timeoutMs) {
    int screen = 0;
    Connection link(xcb_connect(m_name.toLatin1().constData(), &screen));
    if (xcb_connection_has_error(link.get())) {
        m_error = QStringLiteral("cannot connect to the display ") + m_name;
        return false;
    }
    const xcb_atom_t selection = xcbAtom(link.get(), selectionKind + QByteArray::number(screen));
    QDeadlineTimer deadline(timeoutMs);
    while (!owned(link.get(), selection)) {
        // Waiting on the process also notices at once when it has ended.
        if (owner.state() == QProcess::NotRunning || owner.waitForFinished(20)) {
            m_error = QStringLiteral("%1 ended before it owned %2%3: %4")
                          .arg(owner.program(), QString::fromLatin1(selectionKind))
                          .arg(screen)
                          .arg(QString::fromLocal8Bit(owner.readAll()));
            return false;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("%1 did not own %2%3 within %4 ms")
                          .arg(owner.program(), QString::fromLatin1(selectionKind))
                          .arg(screen)
                          .arg(timeoutMs);
            return false;
        }
    }
    return true;
}

QProcessEnvironment TestDisplay::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    return env;
}

} // namespace korvane::test
