/*
 * Finds the widget beneath the owner by taking the owner out of Qt's hit test for a moment, then
 * sends that widget a copy of the mouse event in its own coordinates.
 */
#include "controls/pictures/MousePassThrough.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace korvane {

QWidget* MousePassThrough::widgetBelow(QPoint local) const {
    QWidget* parent = m_owner.parentWidget();
    if (!parent) return nullptr;
    const bool wasTransparent = m_owner.testAttribute(Qt::WA_TransparentForMouseEvents);
    // childAt() skips widgets with this attribute, so the search passes through the owner; the
    // earlier value is put back afterwards.
    m_owner.setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* below = parent->childAt(m_owner.mapToParent(local));
    m_owner.setAttribute(Qt::WA_TransparentForMouseEvents, wasTransparent);
    return below ? below : parent;
}

bool MousePassThrough::passOn(QMouseEvent* event) {
    const QPoint local = event->position().toPoint();
    QWidget* target = m_target;
    // A press or a buttonless move picks its target afresh, while a drag stays with the pressed
    // widget even off its area.
    const bool fresh = event->type() == QEvent::MouseButtonPress ||
                       (event->type() == QEvent::MouseMove && event->buttons() == Qt::NoButton);
    if (!target || fresh) target = widgetBelow(local);
    if (!target) return false;
    if (event->type() == QEvent::MouseButtonPress) m_target = target;
    const QPointF at = target->mapFromGlobal(event->globalPosition());
    QMouseEvent copy(event->type(), at, event->scenePosition(), event->globalPosition(),
                     event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(target, &copy);
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        m_target = nullptr;
    return true;
}

} // namespace korvane
