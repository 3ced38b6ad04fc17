#include "toolkit/WindowStateFollower.h"

#include "toolkit/WithdrawnWindowHints.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace korvane {

WindowStateFollower::WindowStateFollower(QWidget& window, std::function<void()> geometryChanged,
                                         std::function<void()> cameOnScreen)
    : m_window(window), m_geometryChanged(std::move(geometryChanged)),
      m_cameOnScreen(std::move(cameOnScreen)) {
    m_window.installEventFilter(this);
    watchNativeWindow();
}

void WindowStateFollower::watchNativeWindow() {
    // The native window may be made anew (a change of frame flags): the filter goes with it.
    if (QWindow* handle = m_window.windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
}

bool WindowStateFollower::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == &m_window && (type == QEvent::WinIdChange || type == QEvent::Show)) {
        watchNativeWindow();
    } else if (watched == &m_window && type == QEvent::WindowStateChange && event->spontaneous()) {
        // Only the window system's report counts: the program may minimise a window it has just
        // shown.
        const QWindow* handle = m_window.windowHandle();
        if (handle != nullptr && handle->isExposed()) m_expectShown = false;
        if (m_expectShown && (m_window.windowState() & Qt::WindowMinimized) &&
            WithdrawnWindowHints::isIconic(m_window))
            m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    } else if ((type == QEvent::Move || type == QEvent::Resize) &&
               watched == m_window.windowHandle()) {
        if (m_geometryChanged) m_geometryChanged();
    } else if (type == QEvent::Expose && watched == m_window.windowHandle()) {
        // Only a window that comes on the screen counts: one that is still exposed after the
        // program asked for the minimise has not been minimised yet.
        const bool exposed = m_window.windowHandle()->isExposed();
        if (exposed && !m_exposed && (m_window.windowState() & Qt::WindowMinimized) &&
            !WithdrawnWindowHints::isIconic(m_window))
            m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
        const bool came = exposed && !m_exposed;
        m_exposed = exposed;
        if (exposed) m_expectShown = false;
        if (came && m_cameOnScreen) m_cameOnScreen();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvane
