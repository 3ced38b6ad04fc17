/*
 * Scales an alpha byte to Qt's 0.0 to 1.0 opacity, refusing child widgets.
 */
#include "toolkit/WindowOpacity.h"

#include <QWidget>

namespace korvane::WindowOpacity {

bool SetFormOpacity(QWidget& window, uint8_t alpha) {
    if (!window.isWindow()) return false;
    window.setWindowOpacity(alpha / 255.0);
    return true;
}

} // namespace korvane::WindowOpacity
