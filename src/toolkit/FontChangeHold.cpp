/*
 * Pairs one hold with one release on the same control, which must outlive this object.
 */
#include "toolkit/FontChangeHold.h"

#include "toolkit/Control.h"

namespace korvane {

FontChangeHold::FontChangeHold(Control& control) : m_control(control) {
    m_control.holdFontChanges();
}

FontChangeHold::~FontChangeHold() {
    m_control.releaseFontChanges();
}

} // namespace korvane
