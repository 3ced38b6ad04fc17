#include "shell/PageChanges.h"

#include <QTimer>

#include <utility>

namespace korvane {

void PageChanges::run(std::function<void()> build) {
    if (m_building) {
        m_pending = std::move(build);
        if (!m_held && m_window) m_held = std::make_unique<Held>(*m_window);
        return;
    }
    m_building = true;
    build();
    m_building = false;
    if (!m_pending || !m_window) {
        m_pending = {};
        m_held.reset();
        return;
    }
    QTimer::singleShot(0, m_window, [this, next = std::exchange(m_pending, {})] { run(next); });
}

} // namespace korvane
