#include "shell/PageChanges.h"

#include <QTimer>

#include <utility>

namespace korvane {

void PageChanges::run(std::function<void()> build) {
    if (m_building) {
        m_pending = std::move(build);
        return;
    }
    m_building = true;
    build();
    m_building = false;
    if (!m_pending || !m_owner) return;
    QTimer::singleShot(0, m_owner, [this, next = std::exchange(m_pending, {})] { run(next); });
}

} // namespace korvane
