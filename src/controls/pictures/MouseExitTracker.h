#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace korvane {

// Notices the pointer leaving a container: once armed, it looks every 200 ms whether the widget
// under the pointer is still the container itself (any other widget, a child included, counts
// as outside), and then stops and reports MouseExited. AnticipateExit may keep the tracking alive
// by setting its flag. The timer is the tracker's own, so a destroyed tracker never ticks.
class MouseExitTracker : public QObject {
  public:
    static constexpr int kPollMs = 200;

    std::function<void()> MouseExited;
    std::function<void(bool& keepTracking)> AnticipateExit;

    MouseExitTracker();

    // Arms the tracker; with no container it only notes the owner.
    void arm(QWidget* container, intptr_t owner);
    // Stops without an event when owner is the one that armed it.
    void cancelNoEvent(intptr_t owner);
    // Ends the tracking at once, as a pointer found outside does.
    void forceExit();
    intptr_t owner() const { return m_owner; }
    bool isArmed() const { return m_timer.isActive(); }
    // One look at the pointer, public so that tests can drive it.
    void onPoll();

  private:
    QPointer<QWidget> m_container;
    intptr_t m_owner = 0;
    QTimer m_timer;
};

} // namespace korvane
