#include "loader/PointerHold.h"

#include <QAbstractEventDispatcher>

namespace korvane {

namespace {

PointerHold* g_current = nullptr;

} // namespace

PointerHold::PointerHold(QWidget& window) : m_outer(g_current) {
    g_current = this;
    // Only a visible window without another holder: a grab of someone else stays as it is.
    if (!window.isVisible() || QWidget::mouseGrabber() != nullptr) return;
    m_window = &window;
    // Never shown, the holder has no window of its own for the window system to grab with.
    m_holder = std::make_unique<QWidget>();
    if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance()) {
        m_awake = QObject::connect(events, &QAbstractEventDispatcher::awake, [] { releaseAll(); });
        m_aboutToBlock =
            QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, [] { releaseAll(); });
    }
    take();
}

PointerHold::~PointerHold() {
    QObject::disconnect(m_awake);
    QObject::disconnect(m_aboutToBlock);
    release();
    g_current = m_outer;
}

void PointerHold::take() {
    if (m_window && m_window->isVisible() && QWidget::mouseGrabber() == nullptr)
        m_holder->grabMouse();
}

void PointerHold::release() {
    if (m_holder && QWidget::mouseGrabber() == m_holder.get()) m_holder->releaseMouse();
}

void PointerHold::releaseAll() {
    for (PointerHold* hold = g_current; hold != nullptr; hold = hold->m_outer)
        hold->release();
}

void PointerHold::resumeAll() {
    for (PointerHold* hold = g_current; hold != nullptr; hold = hold->m_outer)
        hold->take();
}

} // namespace korvane
