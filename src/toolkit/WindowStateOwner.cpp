#include "toolkit/WindowStateOwner.h"

#include "toolkit/WindowManagerLink.h"
#include "toolkit/WithdrawnWindowHints.h"
#include "toolkit/X11Display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace korvane {

namespace {

// The owners of the program's windows, for the window manager's reports.
std::vector<WindowStateOwner*>& owners() {
    static std::vector<WindowStateOwner*> all;
    return all;
}

// The screen the window stands on, and the part of it without panels.
const QScreen* screenOf(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QRect screenAreaOf(const QWidget& window) {
    const QScreen* screen = screenOf(window);
    return screen != nullptr ? screen->geometry() : QRect();
}

QRect workAreaOf(const QWidget& window) {
    const QScreen* screen = screenOf(window);
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Carrying out a request may make more (the toolkit shows its answer at once): a bound keeps a
// window that never settles from holding the program.
constexpr int kMostRounds = 8;

// The window manager answers a map within a moment; one it has not answered within this bound is
// made again, and the bound doubles each time, up to the longest, so that a loaded machine is
// not answered with a map after map.
constexpr int kMapAnswerMs = 2000;
constexpr int kMapAnswerLongestMs = 16000;

} // namespace

WindowStateOwner::WindowStateOwner(QWidget& window) : m_window(window) {
    owners().push_back(this);
    m_rules.screenChanged(screenAreaOf(window));
    m_rules.workAreaChanged(workAreaOf(window));
    m_rules.askClientSize(window.size());
    m_rules.askClientPlace(window.pos());
    m_rules.takeRequests();
    m_given = window.geometry();
    m_mapBound = new QTimer(this);
    m_mapBound->setSingleShot(true);
    connect(m_mapBound, &QTimer::timeout, this, &WindowStateOwner::mapBoundPassed);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::geometryChanged, this, [this](const QRect& area) {
            m_rules.screenChanged(area);
            carryOut();
        });
        connect(screen, &QScreen::availableGeometryChanged, this,
                [this](const QRect& area) { m_rules.workAreaChanged(area); });
    }
    WindowManagerLink::watch([](WId id, bool unmapped) {
        for (WindowStateOwner* owner : owners()) {
            if (owner->m_window.internalWinId() != id) continue;
            owner->m_unmappedMeanwhile = owner->m_unmappedMeanwhile || unmapped;
            if (std::exchange(owner->m_readQueued, true)) continue;
            QMetaObject::invokeMethod(owner, &WindowStateOwner::readServer, Qt::QueuedConnection);
        }
    });
}

WindowStateOwner::~WindowStateOwner() {
    auto& all = owners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void WindowStateOwner::askState(int state) {
    followToolkit();
    m_rules.askState(state);
    carryOut();
}

void WindowStateOwner::releaseNormal() {
    followToolkit();
    m_rules.releaseNormal();
    carryOut();
}

void WindowStateOwner::askClientSize(QSize size) {
    followToolkit();
    m_rules.askClientSize(size);
    carryOut();
}

void WindowStateOwner::askClientPlace(QPoint topLeft) {
    followToolkit();
    m_rules.askClientPlace(topLeft);
    carryOut();
}

void WindowStateOwner::askOuterPlace(QPoint topLeft) {
    followToolkit();
    m_rules.askOuterPlace(topLeft);
    carryOut();
}

void WindowStateOwner::setFixedSize(bool fixed) {
    followToolkit();
    m_fixedSize = fixed;
    m_rules.holdSize(fixed);
    holdSize();
}

void WindowStateOwner::framesChanging(bool framed) {
    followToolkit();
    m_rules.askFramed(framed);
}

void WindowStateOwner::framesChanged() {
    followToolkit();
    m_rules.askFramed(!m_window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The toolkit writes the window's hints anew with its flags.
    if (m_underManager) WindowManagerLink::keepOrdinaryHints(m_window.internalWinId());
    holdSize();
    carryOut();
}

void WindowStateOwner::setVisible(bool visible) {
    // The toolkit may have shown or hidden the window on its own (a change of its flags): the
    // rules learn it without asking for it again, after what they asked before.
    if (m_rules.visible() != m_window.isVisible()) {
        carryOut();
        m_rules.askVisible(m_window.isVisible());
        m_rules.takeRequests();
    }
    followToolkit();
    m_rules.askVisible(visible);
    carryOut();
}

bool WindowStateOwner::managed() const {
    return m_underManager;
}

void WindowStateOwner::holdSize() {
    // A window whose border gives it one size keeps it in the normal state; a maximised one is
    // free, or the window manager could not maximise it, and is held again once the window
    // manager has returned it.
    if (m_fixedSize && !m_rules.maximisedWanted() && !m_rules.shownMaximised()) {
        // Held only at the size it has: hints that shrank a window the window manager is still
        // returning would resize it where it stands.
        if (m_window.size() == m_rules.client().size()) m_window.setFixedSize(m_window.size());
    } else {
        m_window.setMinimumSize(0, 0);
        m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void WindowStateOwner::placeWidget(const QRect& client) {
    // A window held at one size is held at the new one in one change of its hints: a window
    // manager shows a window that is free to be resized, even for a moment, with another frame.
    if (m_fixedSize && !m_rules.maximisedWanted() && !m_rules.shownMaximised()) {
        m_window.setFixedSize(client.size());
    } else {
        m_window.setMinimumSize(0, 0);
        m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The widget and its native window may already stand there for the toolkit while the
    // window manager has put the window elsewhere, and the toolkit has not heard yet: the
    // toolkit then asks nothing, and the window is placed through the window manager.
    QWindow* handle = m_window.windowHandle();
    const bool toolkitAsks =
        m_window.geometry() != client || (handle != nullptr && handle->geometry() != client);
    m_window.setGeometry(client);
    if (handle != nullptr && m_window.isVisible() && handle->geometry() != client)
        handle->setGeometry(client);
    else if (!toolkitAsks && m_window.isVisible() && managed() && m_shownClient != client)
        WindowManagerLink::askPlaced(m_window.internalWinId(), client);
    m_given = m_window.geometry();
    holdSize();
}

void WindowStateOwner::followToolkit() {
    // What the program asks starts from what the window system shows now: the desktop may have
    // moved the window or changed its state since the server last told.
    if (m_window.isVisible() && managed() && !m_carrying) {
        readServer();
        return;
    }
    // A hidden window sized or moved through the toolkit itself stands where it was put. A
    // window manager that withdraws a window puts its client area where its frame stood, at
    // the size it showed (metacity, a maximised window too), and the toolkit hears of that
    // later: that is no place or size of the program's.
    if (m_window.isVisible() || m_carrying || m_window.geometry() == m_given ||
        m_withdrawnByProgram)
        return;
    const QRect given = std::exchange(m_given, m_window.geometry());
    m_rules.askClientSize(m_given.size());
    if (m_given.topLeft() != given.topLeft()) m_rules.askClientPlace(m_given.topLeft());
    m_rules.takeRequests();
}

void WindowStateOwner::carryOut() {
    // Requests made while one is carried out (the toolkit's events) follow in order.
    if (m_carrying) return;
    m_carrying = true;
    for (int round = 0; round < kMostRounds; ++round) {
        const std::vector<WindowRequest> requests = m_rules.takeRequests();
        if (requests.empty()) break;
        for (const WindowRequest& request : requests)
            carryOut(request);
        if (!managed()) reportWhatTheToolkitShows();
    }
    m_carrying = false;
}

void WindowStateOwner::carryOut(const WindowRequest& request) {
    const WId id = m_window.internalWinId();
    const Qt::WindowStates now = m_window.windowState();
    switch (request.kind) {
    case WindowRequest::Kind::Place:
        placeWidget(request.client);
        break;
    case WindowRequest::Kind::Maximise:
        holdSize();
        if (managed())
            WindowManagerLink::askMaximised(id, true);
        else
            m_window.setWindowState((now & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    case WindowRequest::Kind::Unmaximise:
        if (managed())
            WindowManagerLink::askMaximised(id, false);
        else
            m_window.setWindowState(now & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        break;
    case WindowRequest::Kind::Minimise:
        if (managed())
            WindowManagerLink::askIconic(id);
        else
            m_window.setWindowState(now | Qt::WindowMinimized);
        break;
    case WindowRequest::Kind::Restore:
        if (managed() && m_rules.mapAwaited())
            mapAgain();
        else if (managed())
            WindowManagerLink::askRestored(id);
        else
            m_window.setWindowState(now & ~Qt::WindowMinimized);
        break;
    case WindowRequest::Kind::Map: {
        // A window mapped again before the window manager has withdrawn it can lose the map, or
        // the state it is mapped with, to the withdrawal still on its way.
        if (m_underManager && m_unmapUnread) waitWithdrawn();
        m_withdrawnByProgram = false;
        m_underManager = X11Display::connection() != nullptr && WindowManagerLink::managerRuns();
        // The window is mapped at its normal geometry in the normal state, never as an icon: the
        // toolkit's own idea of the state is set to it, and the hints a minimise, a maximise or
        // the window manager left on the withdrawn window are mended.
        m_window.setWindowState(Qt::WindowNoState);
        if (QWindow* handle = m_window.windowHandle()) handle->setWindowStates(Qt::WindowNoState);
        placeWidget(request.client);
        holdSize();
        if (m_underManager) {
            WithdrawnWindowHints::mapNormally(m_window);
            WindowManagerLink::keepOrdinaryHints(m_window.winId());
        }
        m_window.QWidget::setVisible(true);
        if (m_underManager) {
            m_mapBoundMs = kMapAnswerMs;
            m_mapBound->start(m_mapBoundMs);
        }
        break;
    }
    case WindowRequest::Kind::Resize:
        // The toolkit would send its own idea of the place with the size, which can be a place
        // the window manager has since moved the window from: the window manager is asked for the
        // size alone, and the toolkit follows what it shows. The window's hints hold it at the
        // size already.
        if (managed() && m_window.isVisible())
            WindowManagerLink::askSized(id, request.client.size());
        else
            placeWidget(QRect(m_window.geometry().topLeft(), request.client.size()));
        break;
    case WindowRequest::Kind::Unmap:
        m_unmappedWindow = id;
        m_window.QWidget::setVisible(false);
        m_withdrawnByProgram = m_underManager;
        // The unmap itself withdraws a window the window manager shows; an icon is unmapped
        // already, and is withdrawn by the notice alone.
        if (m_underManager && m_shownIconic) WindowManagerLink::askWithdrawn(id);
        m_unmapUnread = m_underManager;
        break;
    }
}

void WindowStateOwner::waitWithdrawn() {
    // The window waited for is the one unmapped: the widget may have no native window's id at
    // this moment.
    WindowManagerLink::waitLetGo(m_unmappedWindow);
    m_unmapUnread = false;
}

void WindowStateOwner::mapAgain() {
    // A window the toolkit hid itself (a change of its flags) is shown by the toolkit again.
    if (!m_window.isVisible()) return;
    const WId id = m_window.winId();
    if (WindowManagerLink::mappedOnServer(id)) {
        WindowManagerLink::withdraw(id);
        m_unmappedWindow = id;
        waitWithdrawn();
    }
    WindowManagerLink::map(id);
    m_mapBoundMs = std::clamp(m_mapBoundMs * 2, kMapAnswerMs, kMapAnswerLongestMs);
    m_mapBound->start(m_mapBoundMs);
}

void WindowStateOwner::mapBoundPassed() {
    readServer();
    if (!m_window.isVisible() || !managed() || !m_rules.mapAwaited()) return;
    m_rules.mapUnanswered();
    carryOut();
}

void WindowStateOwner::reportWhatTheToolkitShows() {
    ShownWindow shown;
    const Qt::WindowStates state = m_window.windowState();
    if (m_window.isVisible())
        shown.managed = (state & Qt::WindowMinimized) ? ShownWindow::Managed::Iconic
                                                      : ShownWindow::Managed::Normal;
    shown.maximised = bool(state & Qt::WindowMaximized);
    shown.client = m_window.geometry();
    const QWindow* handle = m_window.windowHandle();
    shown.frame = handle != nullptr && !m_window.windowFlags().testFlag(Qt::FramelessWindowHint)
                      ? handle->frameMargins()
                      : QMargins();
    m_rules.report(shown);
}

void WindowStateOwner::readServer() {
    m_readQueued = false;
    if (!managed()) return;
    if (auto shown = WindowManagerLink::read(m_window.internalWinId())) {
        shown->unmappedMeanwhile = std::exchange(m_unmappedMeanwhile, false);
        m_shownClient = shown->client;
        m_shownIconic = shown->managed == ShownWindow::Managed::Iconic;
        if (shown->managed == ShownWindow::Managed::Withdrawn) m_unmapUnread = false;
        m_rules.report(*shown);
        carryOut();
        holdSize();
        followNativeWindow(*shown);
    }
}

void WindowStateOwner::followNativeWindow(const ShownWindow& shown) {
    // The toolkit can keep the widget at a size it asked for while the window manager gave the
    // native window another (a maximised window): the widget would draw only part of the window.
    // Once the toolkit's native window shows the server's geometry, the widget takes it too. A
    // hidden window is mapped again where the program puts it then.
    const QWindow* handle = m_window.windowHandle();
    if (handle == nullptr || handle->geometry() != shown.client ||
        m_window.geometry() == shown.client)
        return;
    m_window.setMinimumSize(0, 0);
    m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window.setGeometry(shown.client);
    m_given = m_window.geometry();
    holdSize();
}

} // namespace korvane
