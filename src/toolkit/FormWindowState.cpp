// The window state of a window, and where it stands in the normal state. The window system
// changes both behind the program's back (the desktop minimises, restores, maximises and moves
// windows), and answers the program's own requests only later: what the program reads and
// applies again follows what the window system did.

#include "toolkit/Form.h"

#include "toolkit/WindowFrame.h"
#include "toolkit/WithdrawnWindowHints.h"

#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <utility>

namespace korvane {

bool Form::keepsNormalGeometryAside() const {
    return (isVisible() && (windowState() & Qt::WindowMaximized)) || m_restoringNormal;
}

bool Form::returningToNormal() const {
    return (m_heldState == int16_t(0) && (windowState() & Qt::WindowMaximized)) ||
           m_restoringNormal;
}

QRect Form::clientGeometry() const {
    return returningToNormal() ? normalGeometry() : geometry();
}

QRect Form::outerGeometry() const {
    if (returningToNormal()) return normalGeometry().marginsAdded(normalMargins());
    return geometry().marginsAdded(WindowFrame::drawnMargins(*this));
}

QRect Form::sizedClientGeometry() const {
    return keepsNormalGeometryAside() ? normalGeometry() : clientGeometry();
}

QRect Form::sizedOuterGeometry() const {
    return keepsNormalGeometryAside() ? normalGeometry().marginsAdded(normalMargins())
                                      : outerGeometry();
}

QMargins Form::normalMargins() const {
    return asksForNoFrame() ? QMargins() : m_normalMargins;
}

QRect Form::normalGeometry() const {
    QRect normal = m_normalGeometry;
    if (m_pendingNormalPlace) normal.moveTopLeft(*m_pendingNormalPlace);
    if (m_pendingNormalSize) normal.setSize(*m_pendingNormalSize);
    return normal;
}

void Form::noteNormalGeometry(const QRect& client) {
    // While the window manager returns the window from the maximised state, its geometry is in
    // flux.
    if (m_restoringNormal) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    m_normalGeometry = client;
    if (const QWindow* handle = windowHandle(); handle != nullptr && isVisible()) {
        m_normalMargins = handle->frameMargins();
        m_shownNormal = true;
    }
}

void Form::noteGivenGeometry(Qt::WindowStates before) {
    if (isVisible()) {
        noteNormalGeometry(geometry());
        return;
    }
    m_normalGeometry = geometry();
    if ((before & Qt::WindowMaximized) && !(windowState() & Qt::WindowMaximized))
        QWidget::setWindowState(windowState() | Qt::WindowMaximized);
}

int16_t Form::WindowState() const {
    if (m_heldState) return *m_heldState;
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized) return 1;
    if (state & Qt::WindowMaximized) return 2;
    return 0;
}

bool Form::setWindowState(int16_t state) {
    if (state < 0 || state > 2) return false;
    // Only a return to the normal state is held: a page that ends maximised never passes
    // through it. A maximised page is maximised at once, so that it is built at its size. A
    // hidden window changes its state at no cost: the window system learns it when it is shown.
    if (state == 0 && m_stateHolds > 0 && isVisible()) {
        m_heldState = state;
        return true;
    }
    m_heldState.reset();
    applyWindowState(state);
    return true;
}

void Form::applyWindowState(int16_t state) {
    // A state asked for while the window is hidden is the state it is shown in.
    m_stateWhenHidden.reset();
    const Qt::WindowStates now = windowState();
    switch (state) {
    case 0:
        // Leaving the maximised state is followed where the window reports the change; a
        // return the window manager is still making is left to finish.
        QWidget::setWindowState(Qt::WindowNoState);
        if (!(now & Qt::WindowMaximized) && !m_restoringNormal) placeInNormalGeometry();
        break;
    case 1:
        // A minimised window keeps its maximised state to return to.
        m_restoringNormal = false;
        QWidget::setWindowState((now & ~Qt::WindowActive) | Qt::WindowMinimized);
        break;
    default:
        m_restoringNormal = false;
        // A window whose size hints hold it at one size cannot be maximised by the window
        // manager: the hints are lifted while it is maximised.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QWidget::setWindowState(Qt::WindowMaximized);
        break;
    }
}

void Form::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates now = windowState();
        const bool left =
            (before & Qt::WindowMaximized) &&
            !(now & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
        if (!event->spontaneous()) {
            // The toolkit takes a maximised window out of the maximised state before it gives it
            // any other state, also one that keeps it (minimised and maximised): a return the
            // window manager is to make. One change of the native window from maximised to
            // normal is the program's, not the desktop's.
            if ((before & Qt::WindowMaximized) && ((before ^ now) & ~Qt::WindowActive) &&
                isVisible())
                ++m_ownReturnsUnseen;
            const bool wants = bool(now & Qt::WindowMaximized);
            if (wants != m_wantsMaximised) {
                m_wantsMaximised = wants;
                m_desktopReturned = false;
            }
            if (left) leaveMaximised();
        } else if (left && m_desktopReturned) {
            // A report of the normal state alone may be a late one, or a hidden window's
            // withdrawal: the desktop's return is the one the native window showed first.
            takeDesktopReturn();
        }
    }
    QWidget::changeEvent(event);
}

void Form::leaveMaximised() {
    if (m_restoringNormal) return;
    // A hidden window, or one that the window manager has already returned (or never
    // maximised), takes its normal geometry at once.
    if (!isVisible() || !showsMaximised()) {
        placeInNormalGeometry();
        return;
    }
    // The window manager returns the window where it stood in the normal state (the window is
    // never moved or resized while shown maximised); the size or place asked for meanwhile
    // follows once it has. A request made before would meet the maximised window, and the
    // toolkit would lose track of the window's true size.
    m_restoringNormal = true;
    // A window shown maximised from the start has no normal place the window manager knows of
    // but the one it was mapped at: it takes the place the program gave it.
    if (!m_shownNormal && !m_pendingNormalPlace) m_pendingNormalPlace = m_normalGeometry.topLeft();
}

void Form::followMaximisedOnScreen() {
    if (m_awaitsScreen) return;
    const bool shown = showsMaximised();
    if (shown) {
        m_desktopReturned = false;
    } else if (m_shownMaximised) {
        if (m_ownReturnsUnseen > 0) {
            --m_ownReturnsUnseen;
        } else if (m_wantsMaximised && isVisible()) {
            m_desktopReturned = true;
            if (!(windowState() & Qt::WindowMaximized)) takeDesktopReturn();
        }
    }
    m_shownMaximised = shown;
}

void Form::cameOnScreen() {
    if (!std::exchange(m_awaitsScreen, false)) return;
    m_shownMaximised = showsMaximised();
    m_desktopReturned = false;
}

void Form::takeDesktopReturn() {
    m_desktopReturned = false;
    m_wantsMaximised = false;
    // The window manager has put the window where it stood before it was maximised; what was
    // asked for meanwhile is given now.
    if (!m_restoringNormal) placeInNormalGeometry();
}

void Form::placeInNormalGeometry() {
    m_restoringNormal = false;
    // What was not asked for stays as the window manager returned it: the place the window
    // stood, also where the desktop had moved it. The native window has it first: the widget
    // learns it only later, and may still hold the maximised geometry.
    const QWindow* handle = windowHandle();
    QRect normal = handle != nullptr && isVisible() ? handle->geometry() : geometry();
    if (const auto place = std::exchange(m_pendingNormalPlace, std::nullopt))
        normal.moveTopLeft(*place);
    if (const auto size = std::exchange(m_pendingNormalSize, std::nullopt)) normal.setSize(*size);
    if (normal != geometry()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(normal);
    }
    keepFixedSize();
    noteNormalGeometry(geometry());
}

bool Form::showsMaximised() const {
    // The window system's report of the native window: its frame covers the screen's work area.
    const QWindow* handle = windowHandle();
    const QScreen* screen = handle ? handle->screen() : nullptr;
    if (screen == nullptr) return false;
    const QSize area = screen->availableGeometry().size();
    const QSize frame = handle->frameGeometry().size();
    return frame.width() >= area.width() - 2 && frame.height() >= area.height() - 2;
}

void Form::followNativeGeometry() {
    // The native window hears of the window manager's moves and resizes first, also where a
    // filter of the window's messages keeps them from the widget.
    const QWindow* handle = windowHandle();
    if (handle == nullptr) return;
    followMaximisedOnScreen();
    if (!m_restoringNormal) {
        noteNormalGeometry(handle->geometry());
        return;
    }
    // The window manager's return from the maximised state: the window shows its normal
    // geometry, and the size or place asked for meanwhile can now be given, once the widget has
    // learnt the geometry too. A report of the maximised geometry still on its way is not that
    // return.
    if (m_placementQueued || showsMaximised()) return;
    m_placementQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placementQueued = false;
            if (m_restoringNormal) placeInNormalGeometry();
        },
        Qt::QueuedConnection);
}

Form::StateHold::StateHold(Form& window) : m_window(&window) {
    ++window.m_stateHolds;
}

void Form::StateHold::release() {
    Form* window = std::exchange(m_window, nullptr);
    if (window == nullptr || --window->m_stateHolds > 0) return;
    if (const auto held = std::exchange(window->m_heldState, std::nullopt))
        window->applyWindowState(*held);
}

void Form::setVisible(bool visible) {
    if (!visible && isVisible()) {
        // The window system forgets the state of a window that is withdrawn, and may report it
        // normal or minimised meanwhile: the window comes back in the state it had, normal or
        // maximised.
        m_stateWhenHidden = windowState() & Qt::WindowMaximized;
        m_ownReturnsUnseen = 0;
        m_desktopReturned = false;
    } else if (visible && !isVisible()) {
        if (const auto held = std::exchange(m_heldState, std::nullopt)) applyWindowState(*held);
        if (const auto state = std::exchange(m_stateWhenHidden, std::nullopt);
            state && *state != (windowState() & ~Qt::WindowActive))
            QWidget::setWindowState(*state);
        // A window hidden while minimised, or marked minimised by the window system's report of
        // its withdrawal, would otherwise be mapped as an icon: nothing would show.
        if (windowState() & Qt::WindowMinimized)
            QWidget::setWindowState(windowState() & ~Qt::WindowMinimized);
        WithdrawnWindowHints::mapNormally(*this);
        m_stateFollower.expectShown();
        m_awaitsScreen = true;
    }
    QWidget::setVisible(visible);
    if (visible) m_stateFollower.watchNativeWindow();
}

} // namespace korvane
