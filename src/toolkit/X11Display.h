#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string_view>

namespace korvane::X11Display {

// The window manager's states of a client window (WM_STATE, and the initial state of WM_HINTS).
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;

// The program's connection to its X11 display; null on any other platform (offscreen, Wayland)
// and before the application object exists.
xcb_connection_t* connection();

// The server's atom of that name; XCB_NONE when the server does not answer, or, where
// `onlyIfExists` is set, when no client has made the atom yet (then nothing can hold it either).
xcb_atom_t atom(xcb_connection_t* link, std::string_view name, bool onlyIfExists);

// A property's reply, owned: its 32-bit values, none when it holds another format.
struct Property {
    Property() = default;
    explicit Property(xcb_get_property_reply_t* read) : reply(read) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    ~Property();
    const uint32_t* values() const;
    int count() const;
    xcb_get_property_reply_t* reply = nullptr;
};

// Reads a property of 32-bit values of one type whole: a property longer than `expectedValues`
// is read again at its length, so that it is never written back cut short. False when the
// window has no such property, holds another kind, or holds more than a bound of values (written
// by another client), which the caller leaves as it is.
bool readWhole(xcb_connection_t* link, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
               uint32_t expectedValues, Property& read);

} // namespace korvane::X11Display
