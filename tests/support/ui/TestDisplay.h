#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>

namespace korvane::test {

// An Xvfb display of a test's own, ended with this object. The server picks a display number no
// other server holds and says which (-displayfd), so that tests started side by side never share
// a display, as they can when each picks a number that looked free a moment before.
class TestDisplay {
  public:
    TestDisplay() = default;
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;
    ~TestDisplay();

    // Starts the server and waits (generously) until it accepts clients; false with a reason in
    // error() when it does not.
    bool start(QSize size);

    // ":<n>", once started.
    QString name() const { return m_name; }
    QString error() const { return m_error; }

    // Waits until a client owns the selection of that kind for the display's screen ("WM_S" is
    // the window manager's, "_NET_SYSTEM_TRAY_S" the notification area's): a client that owns it
    // has finished taking over the screen. Gives up early when the process that should take it
    // has ended; false with a reason in error() when it is not owned in time.
    bool waitOwned(const QByteArray& selectionKind, QProcess& owner, int timeoutMs);

    // Waits until a window manager manages new windows: a small probe window that this object
    // maps gets the manager's WM_STATE and _NET_FRAME_EXTENTS, and is destroyed again. A manager
    // owns its selection before it is ready to take windows. Gives up early when `manager` has
    // ended; false with a reason in error() when the probe is not managed in time.
    bool waitManaging(QProcess& manager, int timeoutMs);

    // The whole screen as the display shows it now: the root window's pixels, with every window
    // mapped over it, read through a connection of this object's own. A null image when the
    // server does not answer.
    QImage screenImage() const;

    // The environment of a program that is to run on this display.
    QProcessEnvironment environment() const;

  private:
    QProcess m_server;
    QString m_name;
    QString m_error;
};

} // namespace korvane::test
