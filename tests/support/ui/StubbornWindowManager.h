#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <xcb/xcb.h>

namespace korvane::test {

// A window manager of the test's own, on a display of the test's own: it takes the screen as any
// manager does and says so on the root window, but is slow in what `Stubbornness` says, as a
// loaded or faulty manager may be. A map request it answers as a plain manager without frames
// does: the window is mapped where it asked, in the normal state. It runs on a thread of its own,
// with a connection of its own, until destroyed.
class StubbornWindowManager {
  public:
    struct Stubbornness {
        // The first map request of each window is left unanswered; a later one is answered.
        bool firstMapUnanswered = true;
        // A window its program unmapped is held that long before the manager lets go of it
        // (takes its WM_STATE away), as a manager busy elsewhere withdraws a window late. A map
        // request of the window meanwhile is lost, as icewm loses it to the withdrawal on its way.
        std::chrono::milliseconds letGoAfter{0};
    };

    StubbornWindowManager();
    explicit StubbornWindowManager(Stubbornness stubbornness);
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
    // Whether some window was held after its program unmapped it and then let go; and whether a
    // map request of a window came while it was held (and was lost).
    bool letGoAWindowItHeld() const;
    bool askedToMapAWindowItHeld() const;

  private:
    void run();
    void handle(const xcb_generic_event_t& event);
    void answerMap(xcb_window_t window);
    void passConfigure(const xcb_configure_request_event_t& request);
    // Lets go of the windows whose time has come; how long until the next one's comes, at most
    // `longest`.
    std::chrono::milliseconds letGoDue(std::chrono::milliseconds longest);

    const Stubbornness m_stubbornness;
    xcb_connection_t* m_link = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_wmState = XCB_NONE;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::set<xcb_window_t> m_refused;
    std::set<xcb_window_t> m_mappedLater;
    // The windows held after their unmap, and when each is let go.
    std::map<xcb_window_t, std::chrono::steady_clock::time_point> m_held;
    std::set<xcb_window_t> m_letGo;
    std::set<xcb_window_t> m_mappedWhileHeld;
    QString m_error;
};

} // namespace korvane::test
