/*
 * Runs an Xvfb server for a test and watches it from outside. start() launches it and learns its
 * display number, which the other methods need, as they connect by m_name. waitOwned() and
 * waitManaging() poll the server until a program has taken the screen, and watch that program's
 * process so that its end cuts the wait short. These two and screenImage() each open a connection
 * for the one call, closed on every return. A failed start or wait leaves its reason in m_error.
 */
#include "support/ui/TestDisplay.h"

#include "support/ui/XcbAtom.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

#include <cstdlib>
#include <memory>

namespace korvane::test {

namespace {

// A display server compiles its keyboard map and reads its fonts before it takes clients: tens of
// seconds on a loaded machine, more than any answer to a window's request takes. No case guards
// this wait: only a loaded machine makes the server that slow, which no case brings about at will;
// a shorter wait shows as "Xvfb did not start within" on such a machine.
constexpr int kServerStartMs = 60000;

struct ConnectionCloser {
    void operator()(xcb_connection_t* link) const { xcb_disconnect(link); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

bool owned(xcb_connection_t* link, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(link, xcb_get_selection_owner(link, selection), nullptr);
    // No reply, as from a server that has gone, counts as not owned, so the caller's wait goes on
    // until its own limits.
    const bool held = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return held;
}

// Whether the server holds the property on the window (any value).
bool hasProperty(xcb_connection_t* link, xcb_window_t window, xcb_atom_t property) {
    // Asks for zero bytes of the value: the reply's type alone tells, being None when the window
    // lacks the property.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        link, xcb_get_property(link, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr);
    const bool held = reply && reply->type != XCB_NONE;
    std::free(reply);
    return held;
}

// The result points into the connection's setup data and is valid only while the link is open;
// null when the server has no screen of that number.
const xcb_screen_t* screenOf(xcb_connection_t* link, int number) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(link));
    for (int i = 0; i < number && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

} // namespace

TestDisplay::~TestDisplay() {
    if (m_server.state() == QProcess::NotRunning) return;
    // Asked to end first, so the server can remove its lock file and socket; killed only if it is
    // still running after ten seconds.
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
    // -displayfd 1 makes the server write its number to standard output, the pipe read below. A
    // size of 1280 by 800 gives the screen 1280x800x24.
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The number comes once the server accepts clients.
    QByteArray number;
    QDeadlineTimer deadline(kServerStartMs);
    // The newline tells a whole number from a part: a lone 1 may be the start of 12. Each read
    // waits 100 ms at most, so the deadline and an ended server are noticed soon.
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning) break;
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        m_error = m_server.state() == QProcess::NotRunning
                      ? QStringLiteral("Xvfb ended as it started")
                      : QStringLiteral("Xvfb did not start within %1 ms").arg(kServerStartMs);
        return false;
    }
    // An answer of 12 and its newline becomes ":12".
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
    // The screen number from the connection completes the name: WM_S on screen 0 becomes WM_S0.
    const xcb_atom_t selection = xcbAtom(link.get(), selectionKind + QByteArray::number(screen));
    QDeadlineTimer deadline(timeoutMs);
    // Ownership is asked first, so a selection already held succeeds without a wait;
    // waitForFinished(20) below also paces the polling.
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

bool TestDisplay::waitManaging(QProcess& manager, int timeoutMs) {
    int number = 0;
    Connection link(xcb_connect(m_name.toLatin1().constData(), &number));
    const xcb_screen_t* screen =
        xcb_connection_has_error(link.get()) ? nullptr : screenOf(link.get(), number);
    if (screen == nullptr) {
        m_error = QStringLiteral("cannot connect to the display ") + m_name;
        return false;
    }
    const xcb_atom_t state = xcbAtom(link.get(), "WM_STATE");
    const xcb_atom_t extents = xcbAtom(link.get(), "_NET_FRAME_EXTENTS");
    const xcb_window_t probe = xcb_generate_id(link.get());
    const uint32_t background = screen->white_pixel;
    xcb_create_window(link.get(), XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 64, 48, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      &background);
    const QByteArray title("window manager probe");
    xcb_change_property(link.get(), XCB_PROP_MODE_REPLACE, probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, uint32_t(title.size()), title.constData());
    // Mapped like an ordinary program's window, without override-redirect, so that the server
    // passes the request to a manager that holds the root's redirection.
    xcb_map_window(link.get(), probe);
    xcb_flush(link.get());
    QDeadlineTimer deadline(timeoutMs);
    bool managed = false;
    // Both properties must be there in the same pass; a manager that sets only one runs into the
    // deadline.
    while (!(managed = hasProperty(link.get(), probe, state) &&
                       hasProperty(link.get(), probe, extents))) {
        // Waiting on the process also notices at once when it has ended.
        if (manager.state() == QProcess::NotRunning || manager.waitForFinished(20)) {
            m_error = QStringLiteral("%1 ended before it managed windows").arg(manager.program());
            break;
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("%1 did not manage a window within %2 ms")
                          .arg(manager.program())
                          .arg(timeoutMs);
            break;
        }
    }
    // Both breaks lead here too, so the probe is removed whether or not it was managed.
    xcb_destroy_window(link.get(), probe);
    xcb_flush(link.get());
    return managed;
}

QImage TestDisplay::screenImage() const {
    int number = 0;
    Connection link(xcb_connect(m_name.toLatin1().constData(), &number));
    const xcb_screen_t* screen =
        xcb_connection_has_error(link.get()) ? nullptr : screenOf(link.get(), number);
    if (screen == nullptr) return QImage();
    // The server of start() keeps 24 bits of colour in 32-bit pixels; little-endian, those are the
    // pixels of QImage::Format_RGB32.
    const xcb_setup_t* setup = xcb_get_setup(link.get());
    bool fourBytes = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
         xcb_format_next(&formats))
        fourBytes |= formats.data->depth == 24 && formats.data->bits_per_pixel == 32;
    // Another layout would give wrong colours below, so it yields a null image instead.
    if (!fourBytes || screen->root_depth != 24 ||
        setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return QImage();
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(link.get(),
                            xcb_get_image(link.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          uint16_t(width), uint16_t(height), ~0u),
                            nullptr),
        &std::free);
    // A short reply would be read past its end: 1280 by 800 needs 4,096,000 bytes.
    if (!reply || xcb_get_image_data_length(reply.get()) < width * height * 4) return QImage();
    // This QImage only borrows the reply's memory, which is freed on return; copy() gives the
    // caller pixels of its own. Rows of 32-bit pixels carry no padding, hence width * 4.
    return QImage(xcb_get_image_data(reply.get()), width, height, width * 4, QImage::Format_RGB32)
        .copy();
}

QProcessEnvironment TestDisplay::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only DISPLAY differs from the test's own environment; m_name is empty until start() has
    // succeeded.
    env.insert(QStringLiteral("DISPLAY"), m_name);
    return env;
}

} // namespace korvane::test
