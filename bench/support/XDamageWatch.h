#pragma once

// What reaches an X server's screen, seen from a connection of its own: every rectangle drawn
// into a watched window (the DAMAGE extension, one report per rectangle), the windows created
// and mapped on the screen, and clicks sent through the server's input queue (XTest), as a user's
// clicks arrive. A thread of its own reads the reports and stamps each with the steady clock as
// it arrives, so a program that is busy drawing does not delay the stamps.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace korvane::bench {

class XDamageWatch {
  public:
    // One rectangle drawn into a watched window, in the window's coordinates.
    struct Damage {
        int64_t ns;
        uint32_t window;
        QRect area;
    };
    // A window created or mapped as a child of the root window.
    struct TopLevel {
        int64_t ns;
        uint32_t window;
        bool mapped;
    };

    XDamageWatch() = default;
    XDamageWatch(const XDamageWatch&) = delete;
    XDamageWatch& operator=(const XDamageWatch&) = delete;
    ~XDamageWatch() { close(); }

    static int64_t now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // Connects to the display of DISPLAY; false when it, DAMAGE or XTest is missing.
    bool open() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection) != 0) return false;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        const xcb_query_extension_reply_t* xtest =
            xcb_get_extension_data(m_connection, &xcb_test_id);
        if (damage == nullptr || damage->present == 0 || xtest == nullptr || xtest->present == 0)
            return false;
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_connection,
                                            xcb_damage_query_version(m_connection, 1, 1), nullptr));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // A window of this connection's own, to which the reader's stop is sent.
        m_wake = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, 0, m_wake, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(m_connection);
        m_reader = std::thread([this] { read(); });
        return true;
    }

    void close() {
        if (m_connection == nullptr) return;
        if (m_reader.joinable()) {
            xcb_client_message_event_t stop{};
            stop.response_type = XCB_CLIENT_MESSAGE;
            stop.format = 32;
            stop.window = m_wake;
            xcb_send_event(m_connection, 0, m_wake, 0, reinterpret_cast<const char*>(&stop));
            xcb_flush(m_connection);
            m_reader.join();
        }
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

    uint32_t root() const { return m_root; }

    // Reports every rectangle drawn into the window from now on.
    void watch(uint32_t window) {
        const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
        xcb_damage_create(m_connection, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_connection);
    }

    // Reports the windows created and mapped as children of the root window from now on, and
    // every rectangle drawn into them (each is watched as soon as it is created, before it can
    // be drawn into).
    void watchTopLevels() {
        m_watchNew = true;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        sync();
    }

    // Moves the pointer to a point of the screen through the input queue.
    void move(QPoint global) {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            int16_t(global.x()), int16_t(global.y()), 0);
        sync();
    }

    // Presses and releases the left button where the pointer is; the time the press was sent.
    int64_t click() {
        const int64_t sent = now();
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_connection);
        return sent;
    }

    std::vector<Damage> damagesSince(int64_t ns, uint32_t window) const {
        const std::lock_guard lock(m_mutex);
        std::vector<Damage> found;
        for (const Damage& damage : m_damages)
            if (damage.ns >= ns && damage.window == window) found.push_back(damage);
        return found;
    }

    // The time of the last rectangle drawn into the window, or 0.
    int64_t lastDamage(uint32_t window) const {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_damages.rbegin(); it != m_damages.rend(); ++it)
            if (it->window == window) return it->ns;
        return 0;
    }

    std::vector<TopLevel> topLevels() const {
        const std::lock_guard lock(m_mutex);
        return m_topLevels;
    }

    void forget() {
        const std::lock_guard lock(m_mutex);
        m_damages.clear();
        m_topLevels.clear();
    }

    // The size of a window, or an empty size when it is gone.
    QSize size(uint32_t window) const {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (reply == nullptr) return {};
        const QSize found(reply->width, reply->height);
        free(reply);
        return found;
    }

    // The windows directly inside a window (a window manager's frame holds the window it
    // manages), or none when it is gone.
    std::vector<uint32_t> children(uint32_t window) const {
        xcb_query_tree_reply_t* reply =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        if (reply == nullptr) return {};
        const xcb_window_t* first = xcb_query_tree_children(reply);
        std::vector<uint32_t> found(first, first + xcb_query_tree_children_length(reply));
        free(reply);
        return found;
    }

    // The pixels the server holds for an area of a window (a round trip), as 32-bit RGB; a null
    // image when the window cannot be read.
    QImage image(uint32_t window, const QRect& area) const {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(area.x()),
                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
            nullptr);
        if (reply == nullptr) return {};
        QImage result;
        const int length = xcb_get_image_data_length(reply);
        if (reply->depth >= 24 && length >= area.width() * area.height() * 4) {
            result = QImage(xcb_get_image_data(reply), area.width(), area.height(),
                            area.width() * 4, QImage::Format_RGB32)
                         .copy();
        }
        free(reply);
        return result;
    }

    // A round trip: every request sent before has been carried out, and every report the
    // server sent before has reached this connection.
    void roundTrip() { sync(); }

  private:
    // A round trip: every request sent before has been carried out.
    void sync() {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    void read() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
            const int64_t at = now();
            const uint8_t type = event->response_type & 0x7f;
            bool stop = false;
            {
                const std::lock_guard lock(m_mutex);
                if (type == m_damageEvent) {
                    const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                    m_damages.push_back({at, notify->drawable,
                                         QRect(notify->area.x, notify->area.y, notify->area.width,
                                               notify->area.height)});
                } else if (type == XCB_CREATE_NOTIFY) {
                    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    if (created->parent == m_root) {
                        m_topLevels.push_back({at, created->window, false});
                        if (m_watchNew) watch(created->window);
                    }
                } else if (type == XCB_MAP_NOTIFY) {
                    const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (mapped->event == m_root) m_topLevels.push_back({at, mapped->window, true});
                } else if (type == XCB_CLIENT_MESSAGE) {
                    stop = reinterpret_cast<xcb_client_message_event_t*>(event)->window == m_wake;
                }
            }
            free(event);
            if (stop) return;
        }
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_wake = 0;
    uint8_t m_damageEvent = 0;
    std::atomic<bool> m_watchNew = false;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::vector<Damage> m_damages;
    std::vector<TopLevel> m_topLevels;
};

} // namespace korvane::bench
