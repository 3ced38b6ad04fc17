#include "toolkit/WithdrawnWindowHints.h"

#include "toolkit/X11Display.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace korvane::WithdrawnWindowHints {

namespace {

// WM_HINTS: flags, input, initial state, ... as 32-bit values; the state is valid with flag 2.
constexpr uint32_t kStateHint = 2;
constexpr uint32_t kHintValues = 9;
constexpr uint32_t kUsualStates = 16;

// The most 32-bit values a property is read with: a list longer than that (written by another
// client) is left as it is.
constexpr uint32_t kMaxPropertyValues = 65536;

// A property of 32-bit values of one type, read whole: a property longer than first asked for is
// read again at its length, so that it is never written back cut short.
struct WholeProperty {
    WholeProperty() = default;
    WholeProperty(const WholeProperty&) = delete;
    WholeProperty& operator=(const WholeProperty&) = delete;
    ~WholeProperty() { std::free(reply); }
    xcb_get_property_reply_t* reply = nullptr;
    const uint32_t* values() const {
        return static_cast<const uint32_t*>(xcb_get_property_value(reply));
    }
    int count() const { return xcb_get_property_value_length(reply) / 4; }
};

bool readWhole(xcb_connection_t* link, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
               uint32_t expectedValues, WholeProperty& read) {
    uint32_t asked = expectedValues;
    for (;;) {
        std::free(std::exchange(read.reply, nullptr));
        read.reply = xcb_get_property_reply(
            link, xcb_get_property(link, 0, window, property, type, 0, asked), nullptr);
        if (read.reply == nullptr || read.reply->format != 32 || read.reply->type != type)
            return false;
        if (read.reply->bytes_after == 0) return true;
        const uint64_t whole = uint64_t(read.count()) + (read.reply->bytes_after + 3) / 4;
        if (whole > kMaxPropertyValues || whole <= asked) return false;
        asked = uint32_t(whole);
    }
}

void normalInitialState(xcb_connection_t* link, xcb_window_t window) {
    WholeProperty hints;
    if (!readWhole(link, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, kHintValues, hints) ||
        hints.count() < 3)
        return;
    if (!(hints.values()[0] & kStateHint) || hints.values()[2] != X11Display::kIconicState) return;
    std::vector<uint32_t> normal(hints.values(), hints.values() + hints.count());
    normal[2] = X11Display::kNormalState;
    xcb_change_property(link, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                        32, uint32_t(normal.size()), normal.data());
}

// Drops the hidden state from the window's list of states, and the maximised states unless the
// window is to be mapped maximised, when they are added.
void mapStates(xcb_connection_t* link, xcb_window_t window, bool maximised) {
    const xcb_atom_t states = X11Display::atom(link, "_NET_WM_STATE", false);
    const xcb_atom_t dropped[] = {X11Display::atom(link, "_NET_WM_STATE_HIDDEN", false),
                                  X11Display::atom(link, "_NET_WM_STATE_MAXIMIZED_VERT", false),
                                  X11Display::atom(link, "_NET_WM_STATE_MAXIMIZED_HORZ", false)};
    if (states == XCB_NONE) return;
    WholeProperty list;
    std::vector<xcb_atom_t> kept;
    if (readWhole(link, window, states, XCB_ATOM_ATOM, kUsualStates, list)) {
        kept.assign(list.values(), list.values() + list.count());
    } else if (list.reply == nullptr || list.reply->type != XCB_NONE) {
        // A list too long to read whole, or of another kind, is left as it is.
        return;
    }
    std::vector<xcb_atom_t> wanted = kept;
    for (const xcb_atom_t atom : dropped)
        wanted.erase(std::remove(wanted.begin(), wanted.end(), atom), wanted.end());
    if (maximised) wanted.insert(wanted.end(), {dropped[1], dropped[2]});
    if (wanted == kept) return;
    xcb_change_property(link, XCB_PROP_MODE_REPLACE, window, states, XCB_ATOM_ATOM, 32,
                        uint32_t(wanted.size()), wanted.data());
}

} // namespace

bool isIconic(QWidget& window) {
    xcb_connection_t* link = X11Display::connection();
    const auto id = xcb_window_t(window.internalWinId());
    const xcb_atom_t state = link ? X11Display::atom(link, "WM_STATE", true) : XCB_NONE;
    if (id == 0 || state == XCB_NONE) return false;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(link, xcb_get_property(link, 0, id, state, state, 0, 1), nullptr);
    const bool iconic =
        reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4 &&
        *static_cast<const uint32_t*>(xcb_get_property_value(reply)) == X11Display::kIconicState;
    std::free(reply);
    return iconic;
}

void mapNormally(QWidget& window, bool maximised) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr) return;
    // A hidden window whose frame flags changed has no native window until it is made again on
    // the way to the screen, and making it reads the old hints back and writes them again: the
    // native window is made first, so that the hints mended here are the ones the map finds.
    const auto id = xcb_window_t(window.winId());
    if (id == 0) return;
    normalInitialState(link, id);
    mapStates(link, id, maximised);
}

} // namespace korvane::WithdrawnWindowHints
