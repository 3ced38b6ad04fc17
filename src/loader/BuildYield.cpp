#include "loader/BuildYield.h"

#include "loader/PointerHold.h"
#include "toolkit/Form.h"

#include <QCoreApplication>

namespace korvane {

BuildYield::BuildYield(Form& window) : m_window(&window), m_wasLoaded(window.isLoaded()) {
    m_clock.start();
}

bool BuildYield::windowClosed() const {
    return m_wasLoaded && (!m_window || !m_window->isLoaded());
}

bool BuildYield::poll() {
    if (windowClosed()) return false;
    if (m_clock.elapsed() < kIntervalMs) return true;
    // The pointer reaches the window's frame again, its close button too.
    PointerHold::releaseAll();
    QCoreApplication::processEvents();
    PointerHold::resumeAll();
    m_clock.restart();
    return !windowClosed();
}

} // namespace korvane
