#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace korvane {

// The timer control of the forms layer: it runs its handler every Interval milliseconds while
// Enabled and Interval is above 0. An interval shorter than the timer resolution
// (TickClock::kIntervalNs, 1/64 s) runs at that resolution, as on the platform the pages were
// made for, rounded up to whole milliseconds. Tests call fire() (or the window's named handler)
// instead of waiting.
class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int Interval() const { return m_interval; }
    // 0 to 65535 milliseconds; 0 stops the timer. Other values are refused.
    bool setInterval(int milliseconds);
    // Whether the timer is counting now.
    bool isRunning() const { return m_timer.isActive(); }
    // The milliseconds counted between ticks while running: Interval, at least the resolution.
    int tickInterval() const { return m_timer.interval(); }

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    // Runs the handler once, as an elapsed interval does.
    void fire();

  private:
    void restart();

    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 0;
    std::function<void()> m_handler;
};

} // namespace korvane
