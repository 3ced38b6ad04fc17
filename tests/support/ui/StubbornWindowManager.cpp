/*
 * Plays a window manager for tests. start() connects, takes the root's redirection, announces the
 * manager and then starts a thread on run(), which drains the events into handle(), lets go of
 * held windows that are due and sleeps until the next is. The test's thread asks what happened
 * through the queries, which share their sets with the worker under m_lock. The connection, root
 * and atom are set before the thread starts and are not written again while it runs.
 */
#include "StubbornWindowManager.h"

#include "XcbAtom.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include <poll.h>

namespace korvane::test {

namespace {

constexpr uint32_t kNormalState = 1;
// How long the thread waits for an event before it looks whether it is to end.
constexpr int kPollMs = 50;

} // namespace

StubbornWindowManager::StubbornWindowManager() : StubbornWindowManager(Stubbornness{}) {}

StubbornWindowManager::StubbornWindowManager(Stubbornness stubbornness)
    : m_stubbornness(stubbornness) {}

StubbornWindowManager::~StubbornWindowManager() {
    // The thread uses the connection, so it is told to end and joined before the disconnect. It
    // sees the flag after its current poll, 50 ms at most.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_link != nullptr) xcb_disconnect(m_link);
}

// Call it once per object. On failure no thread runs, and the connection stays in m_link for the
// destructor to close.
bool StubbornWindowManager::start(const QString& display) {
    const QByteArray name = display.toLocal8Bit();
    m_link = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(m_link) != 0) {
        m_error = "no connection to " + display;
        return false;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_link)).data->root;
    // Taking the redirection of the root's children is what makes a window manager; only one
    // client of a screen may hold it.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* refused = xcb_request_check(
        m_link, xcb_change_window_attributes_checked(m_link, m_root, XCB_CW_EVENT_MASK, &mask));
    if (refused != nullptr) {
        std::free(refused);
        m_error = "another window manager holds " + display;
        return false;
    }
    // The programs of the screen learn that a manager runs from the root's check window, which
    // names itself too.
    const xcb_window_t check = xcb_generate_id(m_link);
    xcb_create_window(m_link, XCB_COPY_FROM_PARENT, check, m_root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t supportingCheck = xcbAtom(m_link, "_NET_SUPPORTING_WM_CHECK");
    m_wmState = xcbAtom(m_link, "WM_STATE");
    if (supportingCheck == XCB_NONE || m_wmState == XCB_NONE) {
        m_error = "the server did not answer";
        return false;
    }
    for (const xcb_window_t on : {m_root, check})
        xcb_change_property(m_link, XCB_PROP_MODE_REPLACE, on, supportingCheck, XCB_ATOM_WINDOW, 32,
                            1, &check);
    // Once the server has all this, a program started from now on finds the manager.
    std::free(xcb_get_input_focus_reply(m_link, xcb_get_input_focus(m_link), nullptr));
    m_thread = std::thread([this] { run(); });
    return true;
}

bool StubbornWindowManager::leftAMapUnanswered() const {
    const std::lock_guard guard(m_lock);
    return !m_refused.empty();
}

bool StubbornWindowManager::mappedAWindowOnALaterRequest() const {
    const std::lock_guard guard(m_lock);
    return !m_mappedLater.empty();
}

bool StubbornWindowManager::letGoAWindowItHeld() const {
    const std::lock_guard guard(m_lock);
    // Filled by letGoDue() alone: with a letGoAfter of zero no window is held and this stays
    // false.
    return !m_letGo.empty();
}

bool StubbornWindowManager::askedToMapAWindowItHeld() const {
    const std::lock_guard guard(m_lock);
    return !m_mappedWhileHeld.empty();
}

void StubbornWindowManager::run() {
    pollfd wait{xcb_get_file_descriptor(m_link), POLLIN, 0};
    while (!m_stop && xcb_connection_has_error(m_link) == 0) {
        // Emptied before the sleep, since xcb may already have read events into its own queue,
        // which poll() on the descriptor would not report.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_link)) {
            handle(*event);
            std::free(event);
        }
        const std::chrono::milliseconds next = letGoDue(std::chrono::milliseconds(kPollMs));
        // Requests only gather in xcb's buffer; unsent, the answers would sit there while the
        // thread sleeps.
        xcb_flush(m_link);
        ::poll(&wait, 1, int(next.count()));
    }
}

std::chrono::milliseconds StubbornWindowManager::letGoDue(std::chrono::milliseconds longest) {
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard guard(m_lock);
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (held->second > now) {
            // Rounded up, or 0.4 ms left would become a wait of 0 and the loop would spin. With
            // 12.3 ms left the wait is 13 ms, with 80 ms it stays at 50.
            longest =
                std::min(longest, std::chrono::ceil<std::chrono::milliseconds>(held->second - now));
            ++held;
            continue;
        }
        xcb_delete_property(m_link, held->first, m_wmState);
        m_letGo.insert(held->first);
        held = m_held.erase(held);
    }
    return longest;
}

void StubbornWindowManager::handle(const xcb_generic_event_t& event) {
    // The top bit marks an event another client sent; with it masked off, such a notice takes the
    // same case as the server's own.
    switch (event.response_type & 0x7f) {
    case XCB_MAP_REQUEST: {
        const xcb_window_t window = reinterpret_cast<const xcb_map_request_event_t&>(event).window;
        {
            const std::lock_guard guard(m_lock);
            // Looked at before the first-request rule, so a request lost to the hold does not
            // count as the window's first.
            if (m_held.count(window) != 0) {
                m_mappedWhileHeld.insert(window);
                return;
            }
            if (m_stubbornness.firstMapUnanswered) {
                // insert() reports true only for a window not yet in the set: the first request
                // returns here, the second goes on to be recorded and mapped.
                if (m_refused.insert(window).second) return;
                m_mappedLater.insert(window);
            }
        }
        answerMap(window);
        break;
    }
    case XCB_CONFIGURE_REQUEST:
        passConfigure(reinterpret_cast<const xcb_configure_request_event_t&>(event));
        break;
    case XCB_UNMAP_NOTIFY: {
        // A window its program unmapped is withdrawn: the manager lets go of it, at once or once
        // it has held it for its time (the program's own notice of the unmap follows the
        // server's, and changes nothing).
        const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        if (unmap.event != m_root) break;
        if (m_stubbornness.letGoAfter.count() == 0) {
            xcb_delete_property(m_link, unmap.window, m_wmState);
            break;
        }
        const std::lock_guard guard(m_lock);
        // emplace() leaves an existing entry alone, so a second notice does not put off the time.
        m_held.emplace(unmap.window, std::chrono::steady_clock::now() + m_stubbornness.letGoAfter);
        break;
    }
    default:
        break;
    }
}

void StubbornWindowManager::answerMap(xcb_window_t window) {
    const std::array<uint32_t, 2> state{kNormalState, XCB_NONE};
    // Sent before the map request, so a program that sees its window mapped finds the state
    // already there.
    xcb_change_property(m_link, XCB_PROP_MODE_REPLACE, window, m_wmState, m_wmState, 32,
                        uint32_t(state.size()), state.data());
    xcb_map_window(m_link, window);
}

void StubbornWindowManager::passConfigure(const xcb_configure_request_event_t& request) {
    // The values follow in the order of the mask's bits.
    std::vector<uint32_t> values;
    // Only the values the mask names may be sent: for width and height (4 | 8 = 12) the list holds
    // two.
    const uint16_t mask = request.value_mask;
    if (mask & XCB_CONFIG_WINDOW_X) values.push_back(uint32_t(request.x));
    if (mask & XCB_CONFIG_WINDOW_Y) values.push_back(uint32_t(request.y));
    if (mask & XCB_CONFIG_WINDOW_WIDTH) values.push_back(request.width);
    if (mask & XCB_CONFIG_WINDOW_HEIGHT) values.push_back(request.height);
    if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values.push_back(request.border_width);
    if (mask & XCB_CONFIG_WINDOW_SIBLING) values.push_back(request.sibling);
    if (mask & XCB_CONFIG_WINDOW_STACK_MODE) values.push_back(request.stack_mode);
    xcb_configure_window(m_link, request.window, mask, values.data());
}

} // namespace korvane::test
