#include "toolkit/WindowOpacity.h"

#include <QWidget>

namespace korvane::WindowOpacity {

bool SetFormOpacity(QWidget& frm, uint8_t alpha) {
    if (!frm.isWindow()) return false;
    frm.setWindowOpacity(alpha / 255.0);
    return true;
}

} // namespace korvane::WindowOpacity
