/*
 * Waits for the X server's answer to one intern request, which makes a missing atom, and frees the
 * reply xcb allocated.
 */
#include "support/ui/XcbAtom.h"

#include <cstdlib>

namespace korvane::test {

xcb_atom_t xcbAtom(xcb_connection_t* link, const QByteArray& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        link, xcb_intern_atom(link, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return atom;
}

} // namespace korvane::test
