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

} // namespace korvane::X11Display
