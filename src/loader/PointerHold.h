#pragma once

#include <QPointer>
#include <QWidget>

namespace korvane {

// While a page's records show their objects on a visible window, the window holds the mouse.
// Each object shown on a visible window under the pointer otherwise asks the window system where
// the pointer is, to send enter and leave events: one round trip per object, most of the time a
// page change took on a display. The window system reports the pointer once when the hold ends.
// Whatever lets the user act during a build (pending events, a message box) ends the hold first
// with releaseAll(), so the user's pointer reaches them.
class PointerHold {
  public:
    explicit PointerHold(QWidget& window);
    ~PointerHold();
    PointerHold(const PointerHold&) = delete;
    PointerHold& operator=(const PointerHold&) = delete;

    // Ends the hold of the running build, if any.
    static void releaseAll();

  private:
    QPointer<QWidget> m_window;
    PointerHold* m_outer;
};

} // namespace korvane
