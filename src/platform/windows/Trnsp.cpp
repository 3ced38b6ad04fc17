/*
 * Sets a top-level window's opacity, scaling 0..255 to 0.0..1.0; other widgets are refused.
 */
#include "platform/windows/Trnsp.h"

#include <QWidget>

namespace korvane::Trnsp {

bool SetFormOpacity(QWidget& frm, uint8_t alpha) {
    if (!frm.isWindow()) return false;
    frm.setWindowOpacity(alpha / 255.0);
    return true;
}

} // namespace korvane::Trnsp
