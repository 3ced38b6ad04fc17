#pragma once

#include <QString>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include <xcb/xcb.h>

namespace korvane::test {

// A window manager of the test's own, on a display of the test's own: it takes the screen as any
// manager does and says so on the root window, but leaves the first map request of each window
// unanswered, as a loaded or faulty manager may. A later request of the same window it answers
// as a plain manager without frames does: the window is mapped where it asked, in the normal
// state. It runs on a thread of its own, with a connection of its own, until destroyed.
class StubbornWindowManager {
  public:
    StubbornWindowManager() = default;
    StubbornWindowManager(const StubbornWindowManager&) = delete;
    StubbornWindowManager& operator=(const StubbornWindowManager&) = delete;
    ~StubbornWindowManager();

    // Takes the screen of `display` (":<n>"); false with a reason in error() when it cannot
    // (another manager holds it, the server does not answer).
    bool start(const QString& display);
    QString error() const { return m_error; }

    // Whether some window had its first map request left unanswered, and whether such a window
    // was mapped on a later request.
    bool leftAMapUnanswered() const;
    bool mappedAWindowOnALaterRequest() const;

  private:
    void run();
    void handle(const xcb_generic_event_t& event);
    void answerMap(xcb_window_t window);
    void passConfigure(const xcb_configure_request_event_t& request);

    xcb_connection_t* m_link = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_wmState = XCB_NONE;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::set<xcb_window_t> m_refused;
    std::set<xcb_window_t> m_mappedLater;
    QString m_error;
};

} // namespace korvane::test
