#include "loader/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace korvane {

BusyPointer::BusyPointer(qint64 momentMs) : m_momentMs(momentMs) {
    m_clock.start();
}

BusyPointer::~BusyPointer() {
    if (m_shown) QGuiApplication::restoreOverrideCursor();
}

void BusyPointer::poll() {
    if (m_shown || m_clock.elapsed() < m_momentMs) return;
    // The window system takes the new pointer at once, without an event loop to run.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_shown = true;
}

} // namespace korvane
