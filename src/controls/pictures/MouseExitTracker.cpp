/*
 * A timer polls the cursor between arm() and cancelNoEvent(); a look that finds it outside clears
 * the state first and calls MouseExited last, so the handler may arm the tracker again.
 */
#include "controls/pictures/MouseExitTracker.h"

#include <QApplication>
#include <QCursor>

namespace korvane {

MouseExitTracker::MouseExitTracker() {
    m_timer.setInterval(kPollMs);
    connect(&m_timer, &QTimer::timeout, this, &MouseExitTracker::onPoll);
}

void MouseExitTracker::arm(QWidget* container, intptr_t owner) {
    m_container = container;
    m_owner = owner;
    if (container) m_timer.start();
}

void MouseExitTracker::cancelNoEvent(intptr_t owner) {
    if (owner != m_owner) return;
    m_timer.stop();
    m_container = nullptr;
    m_owner = 0;
}

void MouseExitTracker::forceExit() {
    cancelNoEvent(m_owner);
    if (MouseExited) MouseExited();
}

void MouseExitTracker::onPoll() {
    // The QPointer is null once the widget is destroyed, or after arm() got no container; polling
    // then ends without MouseExited.
    if (!m_container) {
        m_timer.stop();
        return;
    }
    const QPoint cursor = QCursor::pos();
    const QPoint local = m_container->mapFromGlobal(cursor);
    const bool overContainer = m_container->rect().contains(local) && m_container->isVisible() &&
                               !m_container->childAt(local);
    if (overContainer) return;
    bool keep = false;
    if (AnticipateExit) AnticipateExit(keep);
    if (!keep) forceExit();
}

} // namespace korvane
