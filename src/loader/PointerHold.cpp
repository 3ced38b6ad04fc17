#include "loader/PointerHold.h"

namespace korvane {

namespace {

PointerHold* g_current = nullptr;

} // namespace

PointerHold::PointerHold(QWidget& window) : m_outer(g_current) {
    g_current = this;
    // Only a visible window without another holder: a grab of someone else stays as it is.
    if (!window.isVisible() || QWidget::mouseGrabber() != nullptr) return;
    m_window = &window;
    window.grabMouse();
}

PointerHold::~PointerHold() {
    if (m_window && QWidget::mouseGrabber() == m_window) m_window->releaseMouse();
    g_current = m_outer;
}

void PointerHold::releaseAll() {
    for (PointerHold* hold = g_current; hold != nullptr; hold = hold->m_outer) {
        if (hold->m_window && QWidget::mouseGrabber() == hold->m_window)
            hold->m_window->releaseMouse();
        hold->m_window = nullptr;
    }
}

} // namespace korvane
