#include "toolkit/WindowManagerLink.h"

#include "toolkit/X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace korvane::WindowManagerLink {

namespace {

constexpr size_t kSentEventBytes = 32;

// EWMH: remove, add; requests from a normal application.
constexpr uint32_t kRemove = 0;
constexpr uint32_t kAdd = 1;
constexpr uint32_t kFromApplication = 1;
// Motif hints: the functions field is valid with flag 1; function bits.
constexpr uint32_t kFunctionsHint = 1;
constexpr uint32_t kAllFunctions = 1;
constexpr uint32_t kMinimiseFunction = 8;
constexpr uint32_t kMaximiseFunction = 16;
constexpr uint32_t kMotifValues = 5;
// The most values read of a list of states: a longer list (another client's) reads as far as
// this.
constexpr uint32_t kMaxStates = 1024;
// The window types the toolkit writes: two or three.
constexpr uint32_t kUsualTypes = 4;
// A window's states are seldom more than these.
constexpr uint32_t kUsualStates = 8;

struct Atoms {
    xcb_atom_t wmState = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    xcb_atom_t netWmState = XCB_NONE;
    xcb_atom_t maximisedVert = XCB_NONE;
    xcb_atom_t maximisedHorz = XCB_NONE;
    xcb_atom_t frameExtents = XCB_NONE;
    xcb_atom_t supportingCheck = XCB_NONE;
    xcb_atom_t motifHints = XCB_NONE;
    xcb_atom_t windowType = XCB_NONE;
    xcb_atom_t kdeOverrideType = XCB_NONE;
    xcb_atom_t skipTaskbar = XCB_NONE;
    xcb_atom_t skipPager = XCB_NONE;
};

// The atoms of the program's display, made once.
const Atoms* atoms() {
    static const std::unique_ptr<Atoms> made = []() -> std::unique_ptr<Atoms> {
        xcb_connection_t* link = X11Display::connection();
        if (link == nullptr) return nullptr;
        auto found = std::make_unique<Atoms>();
        found->wmState = X11Display::atom(link, "WM_STATE", false);
        found->wmChangeState = X11Display::atom(link, "WM_CHANGE_STATE", false);
        found->netWmState = X11Display::atom(link, "_NET_WM_STATE", false);
        found->maximisedVert = X11Display::atom(link, "_NET_WM_STATE_MAXIMIZED_VERT", false);
        found->maximisedHorz = X11Display::atom(link, "_NET_WM_STATE_MAXIMIZED_HORZ", false);
        found->frameExtents = X11Display::atom(link, "_NET_FRAME_EXTENTS", false);
        found->supportingCheck = X11Display::atom(link, "_NET_SUPPORTING_WM_CHECK", false);
        found->motifHints = X11Display::atom(link, "_MOTIF_WM_HINTS", false);
        found->windowType = X11Display::atom(link, "_NET_WM_WINDOW_TYPE", false);
        found->kdeOverrideType = X11Display::atom(link, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", true);
        found->skipTaskbar = X11Display::atom(link, "_NET_WM_STATE_SKIP_TASKBAR", false);
        found->skipPager = X11Display::atom(link, "_NET_WM_STATE_SKIP_PAGER", false);
        return found;
    }();
    return X11Display::connection() != nullptr ? made.get() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* link) {
    return xcb_setup_roots_iterator(xcb_get_setup(link)).data->root;
}

// Sends an event to the window manager, as clients send their requests: to the root window.
// An event sent is 32 bytes long whatever its kind holds: the library reads that much from what it
// is given, so a shorter event goes out of a zeroed block of that length.
template <typename Event> void sendToRoot(xcb_connection_t* link, const Event& event) {
    static_assert(sizeof(Event) <= kSentEventBytes);
    char bytes[kSentEventBytes] = {};
    std::memcpy(bytes, &event, sizeof(Event));
    xcb_send_event(link, 0, rootOf(link),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   bytes);
    xcb_flush(link);
}

void sendToRoot(xcb_connection_t* link, WId window, xcb_atom_t type,
                const std::array<uint32_t, 5>& data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = type;
    for (size_t i = 0; i < data.size(); ++i)
        message.data.data32[i] = data[i];
    sendToRoot(link, message);
}

class Watch : public QAbstractNativeEventFilter {
  public:
    Watch(const Atoms& known, std::function<void(WId, bool)> changed)
        : m_atoms(known), m_changed(std::move(changed)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t window = XCB_NONE;
        bool unmapped = false;
        switch (event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
            if (property->atom == m_atoms.wmState || property->atom == m_atoms.netWmState ||
                property->atom == m_atoms.frameExtents)
                window = property->window;
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            window = static_cast<const xcb_configure_notify_event_t*>(message)->window;
            break;
        case XCB_MAP_NOTIFY:
            window = static_cast<const xcb_map_notify_event_t*>(message)->window;
            break;
        case XCB_UNMAP_NOTIFY:
            window = static_cast<const xcb_unmap_notify_event_t*>(message)->window;
            unmapped = true;
            break;
        case XCB_REPARENT_NOTIFY:
            window = static_cast<const xcb_reparent_notify_event_t*>(message)->window;
            break;
        default:
            break;
        }
        // Read later, once the toolkit has taken the event too: what is read then is the server's
        // state after this event and any that came with it.
        if (window != XCB_NONE) m_changed(WId(window), unmapped);
        return false;
    }

  private:
    const Atoms& m_atoms;
    std::function<void(WId, bool)> m_changed;
};

} // namespace

bool managerRuns() {
    xcb_connection_t* link = X11Display::connection();
    const Atoms* known = atoms();
    if (link == nullptr || known == nullptr) return false;
    const X11Display::Property reply(xcb_get_property_reply(
        link,
        xcb_get_property(link, 0, rootOf(link), known->supportingCheck, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return reply.count() == 1;
}

std::optional<ShownWindow> read(WId window) {
    xcb_connection_t* link = X11Display::connection();
    const Atoms* known = atoms();
    if (link == nullptr || known == nullptr || window == 0) return std::nullopt;
    const auto id = xcb_window_t(window);
    // Asked together: one wait for all the answers.
    const auto stateCookie = xcb_get_property(link, 0, id, known->wmState, known->wmState, 0, 2);
    const auto statesCookie =
        xcb_get_property(link, 0, id, known->netWmState, XCB_ATOM_ATOM, 0, kMaxStates);
    const auto extentsCookie =
        xcb_get_property(link, 0, id, known->frameExtents, XCB_ATOM_CARDINAL, 0, 4);
    const auto geometryCookie = xcb_get_geometry(link, id);
    const auto placeCookie = xcb_translate_coordinates(link, id, rootOf(link), 0, 0);
    const auto treeCookie = xcb_query_tree(link, id);

    ShownWindow shown;
    const X11Display::Property state(xcb_get_property_reply(link, stateCookie, nullptr));
    if (const uint32_t* value = state.values(); state.count() >= 1) {
        if (value[0] == X11Display::kNormalState) shown.managed = ShownWindow::Managed::Normal;
        if (value[0] == X11Display::kIconicState) shown.managed = ShownWindow::Managed::Iconic;
    }
    const X11Display::Property states(xcb_get_property_reply(link, statesCookie, nullptr));
    if (const uint32_t* value = states.values()) {
        bool vertical = false;
        bool horizontal = false;
        for (int i = 0; i < states.count(); ++i) {
            vertical = vertical || value[i] == known->maximisedVert;
            horizontal = horizontal || value[i] == known->maximisedHorz;
        }
        shown.maximised = vertical && horizontal;
    }
    const X11Display::Property extents(xcb_get_property_reply(link, extentsCookie, nullptr));
    if (const uint32_t* value = extents.values(); extents.count() == 4) {
        // Left, right, top, bottom; a frame wider than any screen is no frame.
        constexpr uint32_t kMost = 4096;
        if (value[0] < kMost && value[1] < kMost && value[2] < kMost && value[3] < kMost)
            shown.frame = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    // A window that stands on the root window has no frame around it, whatever extents a window
    // manager left behind when it took the frame away (metacity keeps them).
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(link, treeCookie, nullptr);
    if (tree != nullptr && tree->parent == tree->root) shown.frame = QMargins();
    std::free(tree);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(link, geometryCookie, nullptr);
    xcb_translate_coordinates_reply_t* place =
        xcb_translate_coordinates_reply(link, placeCookie, nullptr);
    const bool placed = geometry != nullptr && place != nullptr;
    if (placed) shown.client = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(place);
    if (!placed) return std::nullopt;
    return shown;
}

bool letGo(WId window) {
    xcb_connection_t* link = X11Display::connection();
    const Atoms* known = atoms();
    if (link == nullptr || known == nullptr || window == 0) return true;
    const auto id = xcb_window_t(window);
    const auto stateCookie = xcb_get_property(link, 0, id, known->wmState, known->wmState, 0, 2);
    const auto treeCookie = xcb_query_tree(link, id);
    const X11Display::Property state(xcb_get_property_reply(link, stateCookie, nullptr));
    const bool held = state.count() >= 1 && (state.values()[0] == X11Display::kNormalState ||
                                             state.values()[0] == X11Display::kIconicState);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(link, treeCookie, nullptr);
    // A window that is gone is let go.
    const bool onRoot = tree == nullptr || tree->parent == tree->root;
    std::free(tree);
    return !held && onRoot;
}

void waitLetGo(WId window) {
    constexpr int kLetGoWaitMs = 5000;
    const QDeadlineTimer deadline(kLetGoWaitMs);
    while (!deadline.hasExpired() && !letGo(window))
        QThread::msleep(2);
}

void askMaximised(WId window, bool maximised) {
    xcb_connection_t* link = X11Display::connection();
    const Atoms* known = atoms();
    if (link == nullptr || known == nullptr) return;
    sendToRoot(link, window, known->netWmState,
               {maximised ? kAdd : kRemove, known->maximisedVert, known->maximisedHorz,
                kFromApplication, 0});
}

void askIconic(WId window) {
    xcb_connection_t* link = X11Display::connection();
    const Atoms* known = atoms();
    if (link == nullptr || known == nullptr) return;
    sendToRoot(link, window, known->wmChangeState, {X11Display::kIconicState, 0, 0, 0, 0});
}

void askWithdrawn(WId window) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr || window == 0) return;
    // An unmap of a window the window manager shows as an icon changes nothing on the server (the
    // window is unmapped already): the window manager learns of it from this copy of the event.
    xcb_unmap_notify_event_t notice{};
    notice.response_type = XCB_UNMAP_NOTIFY;
    notice.event = rootOf(link);
    notice.window = xcb_window_t(window);
    notice.from_configure = 0;
    sendToRoot(link, notice);
}

bool mappedOnServer(WId window) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr || window == 0) return false;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        link, xcb_get_window_attributes(link, xcb_window_t(window)), nullptr);
    const bool mapped = attributes != nullptr && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    return mapped;
}

void withdraw(WId window) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr || window == 0) return;
    xcb_unmap_window(link, xcb_window_t(window));
    askWithdrawn(window);
}

void map(WId window) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr || window == 0) return;
    xcb_map_window(link, xcb_window_t(window));
    xcb_flush(link);
}

void askPlaced(WId window, const QRect& client) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr || window == 0 || client.isEmpty()) return;
    const uint32_t values[] = {uint32_t(client.x()), uint32_t(client.y()), uint32_t(client.width()),
                               uint32_t(client.height())};
    xcb_configure_window(link, xcb_window_t(window),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(link);
}

void askSized(WId window, QSize size) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr || window == 0 || size.isEmpty()) return;
    const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
    xcb_configure_window(link, xcb_window_t(window),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(link);
}

void askRestored(WId window) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr) return;
    // An iconic window that its client maps again goes back to the normal state.
    map(window);
}

namespace {

// Lets the window manager carry out what the program does to the window also where its frame
// shows no button for it.
void allowFunctions(xcb_connection_t* link, const Atoms& known, xcb_window_t id) {
    const X11Display::Property hints(xcb_get_property_reply(
        link, xcb_get_property(link, 0, id, known.motifHints, known.motifHints, 0, kMotifValues),
        nullptr));
    const uint32_t* value = hints.values();
    const int count = hints.count();
    // Without hints, or without a list of functions, every function is allowed.
    if (value == nullptr || count < 2 || !(value[0] & kFunctionsHint) || (value[1] & kAllFunctions))
        return;
    std::array<uint32_t, kMotifValues> allowed{};
    for (int i = 0; i < count && i < int(kMotifValues); ++i)
        allowed[size_t(i)] = value[i];
    const uint32_t wanted = allowed[1] | kMinimiseFunction | kMaximiseFunction;
    if (wanted == allowed[1]) return;
    allowed[1] = wanted;
    xcb_change_property(link, XCB_PROP_MODE_REPLACE, id, known.motifHints, known.motifHints, 32,
                        kMotifValues, allowed.data());
}

// Takes away the toolkit's KDE "override" window type of a window without a frame: kwin takes a
// window of that type for one that never has a frame, and gives it none when it asks for one
// later. The Motif hints alone say whether the window has a frame.
void keepNormalType(xcb_connection_t* link, const Atoms& known, xcb_window_t id) {
    if (known.kdeOverrideType == XCB_NONE) return;
    // Read whole, so that a list is never written back cut short.
    X11Display::Property types;
    if (!X11Display::readWhole(link, id, known.windowType, XCB_ATOM_ATOM, kUsualTypes, types))
        return;
    std::vector<uint32_t> kept;
    for (int i = 0; i < types.count(); ++i)
        if (types.values()[i] != known.kdeOverrideType) kept.push_back(types.values()[i]);
    if (int(kept.size()) == types.count()) return;
    xcb_change_property(link, XCB_PROP_MODE_REPLACE, id, known.windowType, XCB_ATOM_ATOM, 32,
                        uint32_t(kept.size()), kept.data());
}

} // namespace

void keepOrdinaryHints(WId window) {
    xcb_connection_t* link = X11Display::connection();
    const Atoms* known = atoms();
    if (link == nullptr || known == nullptr || window == 0) return;
    allowFunctions(link, *known, xcb_window_t(window));
    keepNormalType(link, *known, xcb_window_t(window));
    xcb_flush(link);
}

void keepOffTaskbar(WId window) {
    xcb_connection_t* link = X11Display::connection();
    const Atoms* known = atoms();
    if (link == nullptr || known == nullptr || window == 0) return;
    const auto id = xcb_window_t(window);
    // The states the window has keep theirs; read whole, so that none is written back cut short.
    // A list that cannot be read so (another kind, too long) is left as it is; a window without
    // one starts an empty list.
    X11Display::Property states;
    std::vector<uint32_t> kept;
    if (X11Display::readWhole(link, id, known->netWmState, XCB_ATOM_ATOM, kUsualStates, states))
        kept.assign(states.values(), states.values() + states.count());
    else if (states.reply == nullptr || states.reply->type != XCB_NONE)
        return;
    const size_t had = kept.size();
    for (const xcb_atom_t wanted : {known->skipTaskbar, known->skipPager})
        if (wanted != XCB_NONE && std::find(kept.begin(), kept.end(), wanted) == kept.end())
            kept.push_back(wanted);
    if (kept.size() == had) return;
    xcb_change_property(link, XCB_PROP_MODE_REPLACE, id, known->netWmState, XCB_ATOM_ATOM, 32,
                        uint32_t(kept.size()), kept.data());
    xcb_flush(link);
}

void watch(std::function<void(WId, bool)> changed) {
    const Atoms* known = atoms();
    if (known == nullptr || QCoreApplication::instance() == nullptr) return;
    static Watch* installed = nullptr;
    if (installed != nullptr) return;
    installed = new Watch(*known, std::move(changed));
    QCoreApplication::instance()->installNativeEventFilter(installed);
}

} // namespace korvane::WindowManagerLink
