#include "toolkit/WithdrawnWindowHints.h"

#include "toolkit/X11Display.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace korvane::WithdrawnWindowHints {

namespace {

// WM_HINTS: flags, input, initial state, ... as 32-bit values; the state is valid with flag 2.
constexpr uint32_t kStateHint = 2;
constexpr uint32_t kHintValues = 9;
constexpr uint32_t kUsualStates = 16;

void normalInitialState(xcb_connection_t* link, xcb_window_t window) {
    X11Display::Property hints;
    if (!X11Display::readWhole(link, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, kHintValues,
                               hints) ||
        hints.count() < 3)
        return;
    if (!(hints.values()[0] & kStateHint) || hints.values()[2] != X11Display::kIconicState) return;
    std::vector<uint32_t> normal(hints.values(), hints.values() + hints.count());
    normal[2] = X11Display::kNormalState;
    xcb_change_property(link, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                        32, uint32_t(normal.size()), normal.data());
}

// Drops the hidden and the maximised states from the window's list of states.
void normalStates(xcb_connection_t* link, xcb_window_t window) {
    const xcb_atom_t states = X11Display::atom(link, "_NET_WM_STATE", false);
    const xcb_atom_t dropped[] = {X11Display::atom(link, "_NET_WM_STATE_HIDDEN", false),
                                  X11Display::atom(link, "_NET_WM_STATE_MAXIMIZED_VERT", false),
                                  X11Display::atom(link, "_NET_WM_STATE_MAXIMIZED_HORZ", false)};
    if (states == XCB_NONE) return;
    X11Display::Property list;
    std::vector<xcb_atom_t> kept;
    if (X11Display::readWhole(link, window, states, XCB_ATOM_ATOM, kUsualStates, list)) {
        kept.assign(list.values(), list.values() + list.count());
    } else if (list.reply == nullptr || list.reply->type != XCB_NONE) {
        // A list too long to read whole, or of another kind, is left as it is.
        return;
    }
    std::vector<xcb_atom_t> wanted = kept;
    for (const xcb_atom_t atom : dropped)
        wanted.erase(std::remove(wanted.begin(), wanted.end(), atom), wanted.end());
    if (wanted == kept) return;
    xcb_change_property(link, XCB_PROP_MODE_REPLACE, window, states, XCB_ATOM_ATOM, 32,
                        uint32_t(wanted.size()), wanted.data());
}

} // namespace

void mapNormally(QWidget& window) {
    xcb_connection_t* link = X11Display::connection();
    if (link == nullptr) return;
    // A hidden window whose frame flags changed has no native window until it is made again on
    // the way to the screen, and making it reads the old hints back and writes them again: the
    // native window is made first, so that the hints mended here are the ones the map finds.
    const auto id = xcb_window_t(window.winId());
    if (id == 0) return;
    normalInitialState(link, id);
    normalStates(link, id);
}

} // namespace korvane::WithdrawnWindowHints
