#pragma once

#include <QElapsedTimer>

namespace korvane {

// The busy pointer of a page build. A build runs on the user-interface thread without letting
// events run, so the pointer cannot change by a timer: the build calls poll() between its
// steps, and once the build has taken longer than a moment the application shows the busy
// pointer until the scope ends. A quick build never changes the pointer, so page changes do not
// make it flicker.
class BusyPointer {
  public:
    // How long a build may take before the user is told it is busy.
    static constexpr qint64 kMomentMs = 250;

    explicit BusyPointer(qint64 momentMs = kMomentMs);
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // Shows the busy pointer once the build has run longer than a moment.
    void poll();
    bool isShown() const { return m_shown; }

  private:
    QElapsedTimer m_clock;
    qint64 m_momentMs;
    bool m_shown = false;
};

} // namespace korvane
