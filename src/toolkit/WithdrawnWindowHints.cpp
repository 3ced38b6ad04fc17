#include "toolkit/WithdrawnWindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korvane::WithdrawnWindowHints {

namespace {

// WM_HINTS: flags, input, initial state, ... as 32-bit values; the state is valid with flag 2.
constexpr uint32_t kStateHint = 2;
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
constexpr uint32_t kMaxHintValues = 9;
constexpr uint32_t kMaxStates = 64;

xcb_atom_t atomNamed(xcb_connection_t* link, const char* name, int length) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(link, xcb_intern_atom(link, 1, uint16_t(length), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return atom;
}

void normalInitialState(xcb_connection_t* link, xcb_window_t window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        link,
        xcb_get_property(link, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kMaxHintValues),
        nullptr);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        const int count = xcb_get_property_value_length(reply) / 4;
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        if ((values[0] & kStateHint) && values[2] == kIconicState) {
            std::vector<uint32_t> hints(values, values + count);
            hints[2] = kNormalState;
            xcb_change_property(link, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                                XCB_ATOM_WM_HINTS, 32, uint32_t(count), hints.data());
        }
    }
    std::free(reply);
}

void dropHiddenState(xcb_connection_t* link, xcb_window_t window) {
    static const char kStates[] = "_NET_WM_STATE";
    static const char kHidden[] = "_NET_WM_STATE_HIDDEN";
    const xcb_atom_t states = atomNamed(link, kStates, sizeof kStates - 1);
    const xcb_atom_t hidden = atomNamed(link, kHidden, sizeof kHidden - 1);
    if (states == XCB_NONE || hidden == XCB_NONE) return;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        link, xcb_get_property(link, 0, window, states, XCB_ATOM_ATOM, 0, kMaxStates), nullptr);
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        std::vector<xcb_atom_t> kept(values, values + xcb_get_property_value_length(reply) / 4);
        const auto end = std::remove(kept.begin(), kept.end(), hidden);
        if (end != kept.end()) {
            kept.erase(end, kept.end());
            xcb_change_property(link, XCB_PROP_MODE_REPLACE, window, states, XCB_ATOM_ATOM, 32,
                                uint32_t(kept.size()), kept.data());
        }
    }
    std::free(reply);
}

xcb_connection_t* x11Connection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool isIconic(QWidget& window) {
    xcb_connection_t* link = x11Connection();
    const auto id = xcb_window_t(window.internalWinId());
    static const char kState[] = "WM_STATE";
    const xcb_atom_t state = link ? atomNamed(link, kState, sizeof kState - 1) : XCB_NONE;
    if (id == 0 || state == XCB_NONE) return false;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(link, xcb_get_property(link, 0, id, state, state, 0, 1), nullptr);
    const bool iconic =
        reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4 &&
        *static_cast<const uint32_t*>(xcb_get_property_value(reply)) == kIconicState;
    std::free(reply);
    return iconic;
}

void mapNormally(QWidget& window) {
    xcb_connection_t* link = x11Connection();
    if (link == nullptr) return;
    // A hidden window whose frame flags changed has no native window until it is made again on
    // the way to the screen, and the toolkit then copies the old hints on to it: the native
    // window is made first, so that the hints mended here are the ones the map finds.
    const auto id = xcb_window_t(window.winId());
    if (id == 0) return;
    normalInitialState(link, id);
    dropHiddenState(link, id);
}

} // namespace korvane::WithdrawnWindowHints
