#include "loader/WindowState.h"

#include "runtime/PageWindow.h"

namespace korvane::WindowState {

void apply(PageWindow& window, const QString& code) {
    if (code == u"0" || code == u"5") {
        window.setWindowState(0);
    } else if (code == u"2" || code == u"6") {
        window.setWindowState(2);
    } else {
        return;
    }
    if (code == u"5" || code == u"6") {
        window.showBackdropWindow();
        window.setWindowState(0);
    }
}

} // namespace korvane::WindowState
