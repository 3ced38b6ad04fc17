#pragma once

#include <QPointer>
#include <QWidget>

class QMouseEvent;

namespace korvane {

// Hands mouse events that land outside a control's hit area to the widget below it, as if the
// control were not there, so transparent parts of a picture or shape never swallow a click. A
// press passed on keeps its target until the buttons are released.
class MousePassThrough {
  public:
    explicit MousePassThrough(QWidget& owner) : m_owner(owner) {}

    // The widget under a point of the owner, the owner and its children left out; the parent
    // when nothing else is there.
    QWidget* widgetBelow(QPoint local) const;
    // Passes the event on; a press picks a new target. False without a parent.
    bool passOn(QMouseEvent* event);
    // Whether a press was passed on and its release has not come yet.
    bool holdsPress() const { return !m_target.isNull(); }

  private:
    QWidget& m_owner;
    QPointer<QWidget> m_target;
};

} // namespace korvane
