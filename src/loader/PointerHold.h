#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace korvane {

// While a page's records show their objects on a visible window, the program holds the mouse.
// Each object shown on a visible window under the pointer otherwise asks the window system where
// the pointer is and looks through every object of the window for the one under it, to send
// enter and leave events: a round trip and a walk over the objects already shown, for each
// object, so a page of thousands took the square of their number.
// The hold is the program's own: a widget without a window of its own holds the mouse, so the
// window system is not asked for a grab, and the user's pointer keeps reaching the window's frame
// and its close button. Any turn of an event loop (the build's own turns, a message box) ends
// the hold first, so that input that events deliver (to a message box, or to the page once
// its build is done) reaches its target as usual; the build takes the hold again after its own
// turns with resumeAll().
class PointerHold {
  public:
    explicit PointerHold(QWidget& window);
    ~PointerHold();
    PointerHold(const PointerHold&) = delete;
    PointerHold& operator=(const PointerHold&) = delete;

    // Ends the hold of the running build, if any.
    static void releaseAll();
    // Takes the hold of the running build again after events ran, when its window is still
    // shown and nothing else holds the mouse.
    static void resumeAll();

  private:
    void take();
    void release();

    // The window whose build holds the mouse; null for a hold that never held it (a hidden
    // window, a nested build, or another holder).
    QPointer<QWidget> m_window;
    std::unique_ptr<QWidget> m_holder;
    PointerHold* m_outer;
    QMetaObject::Connection m_awake;
    QMetaObject::Connection m_aboutToBlock;
};

} // namespace korvane
