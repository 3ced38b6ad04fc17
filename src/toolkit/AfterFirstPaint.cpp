#include "toolkit/AfterFirstPaint.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace korvane {

AfterFirstPaint::AfterFirstPaint(QWidget& window) : QObject(&window), m_window(window) {
    window.installEventFilter(this);
}

void AfterFirstPaint::set(std::function<void()> step) {
    m_step = std::move(step);
    if (m_painted) runAfterThisEvent();
}

void AfterFirstPaint::runNow() {
    // Taken out first: the step may ask for its own result again while it runs.
    if (const auto step = std::exchange(m_step, nullptr)) step();
}

void AfterFirstPaint::runAfterThisEvent() {
    // Queued, so that the paint under way reaches the screen before the step starts.
    QMetaObject::invokeMethod(this, &AfterFirstPaint::runNow, Qt::QueuedConnection);
}

void AfterFirstPaint::watchNativeWindow() {
    if (QWindow* native = m_window.windowHandle()) {
        native->removeEventFilter(this);
        native->installEventFilter(this);
    }
}

void AfterFirstPaint::firstPaint() {
    m_painted = true;
    m_window.removeEventFilter(this);
    if (QWindow* native = m_window.windowHandle()) native->removeEventFilter(this);
    if (m_step) runAfterThisEvent();
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (m_painted) return false;
    if (watched == &m_window) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            watchNativeWindow();
        else if (event->type() == QEvent::Paint && m_window.isVisible())
            firstPaint();
    } else if (event->type() == QEvent::Expose) {
        // The widget's window paints while it handles its exposure; the step is queued after.
        const QWindow* native = m_window.windowHandle();
        if (watched == native && native->isExposed()) firstPaint();
    }
    return false;
}

} // namespace korvane
