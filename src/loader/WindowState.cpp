/*
 * Turns a window-state code into state changes on the host's window.
 */
#include "loader/WindowState.h"

#include "runtime/PageHost.h"
#include "runtime/PageSurface.h"

namespace korvane::WindowState {

void apply(PageHost& host, const QString& code) {
    PageSurface& window = host.surface();
    if (code == u"0" || code == u"5") {
        window.setWindowState(0);
    } else if (code == u"2" || code == u"6") {
        window.setWindowState(2);
    } else {
        return;
    }
    // Code "6" thus passes through state 2, the backdrop and state 0, in that order.
    if (code == u"5" || code == u"6") {
        host.showBackdropWindow();
        window.setWindowState(0);
    }
}

} // namespace korvane::WindowState
