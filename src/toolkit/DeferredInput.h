#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

namespace korvane {

// The user's input waits while the program is busy with work that lets events run (a page
// build), and reaches the program in order once it is done, as input waits in the window
// system's queue for a program that runs no events. What the work lets run meanwhile is
// everything else: paint, exposure, resizes, timers, and the window system's close request of a
// window, so the window repaints and a close ends the work at once. The input kept aside is
// what the window system hands a window from the mouse (press, release, double-click, move,
// wheel, the pointer entering and leaving) and the keyboard (keys, the menu key); a touch or a
// pen comes as the mouse events made of it. Once the last work ends it is handed to its window
// again, one event after the other, from the event loop: the window gives each to what is under
// the pointer or has the focus then. Input that arrives while earlier input still waits waits
// behind it, so the order holds even when the input handed on starts new work. Input reaches a
// modal window (a message box asked for by the work) or a popup at once: it is what the user
// must answer.
class DeferredInput : public QObject {
  public:
    // Input waits while a Scope lives; scopes nest.
    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        QPointer<DeferredInput> m_owner;
    };

    // Events of input that wait now.
    static std::size_t waiting();
    // At most this many events wait; moves of the pointer in a row are kept as the last one.
    static constexpr std::size_t kMaxWaiting = 65536;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Waiting {
        QPointer<QWindow> window;
        QEvent::Type type;
        // The buttons and keys held, for a move.
        qint64 held;
        // Makes the event anew when it is handed on: the mouse's events share their point with
        // every later event of the device, so a copy kept would change with the pointer.
        std::function<std::unique_ptr<QEvent>()> make;
    };

    explicit DeferredInput(QObject* application);
    // The one instance, made at first use; null without an application.
    static DeferredInput* instance();
    static bool answersAtOnce();
    void keep(QWindow& window, const QEvent& event);
    void scheduleDelivery();
    void deliver();

    int m_depth = 0;
    QTimer m_delivery;
    bool m_delivering = false;
    // The event being handed on, which passes.
    const QEvent* m_handing = nullptr;
    std::deque<Waiting> m_waiting;
};

} // namespace korvane
