#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

namespace korvane::test {

// The server's atom of that name (made when it does not exist yet); XCB_NONE when the server
// does not answer.
xcb_atom_t xcbAtom(xcb_connection_t* link, const QByteArray& name);

} // namespace korvane::test
