/*
 * Gathers colour components until an entry ends, then stores them and starts again from zero.
 */
#include "controls/text/RtfColourTable.h"

#include "controls/text/RtfReader.h"

#include <QtGlobal>

namespace korvane {

void RtfColourTable::set(RtfWord component, int value) {
    const int v = qBound(0, value, 255);
    (component == RtfWord::Red ? m_red : component == RtfWord::Green ? m_green : m_blue) = v;
    // Even a component of 0 counts, so an entry of three zeros is black, not automatic.
    m_pending = true;
}

bool RtfColourTable::endEntry() {
    if (int(m_colours.size()) >= RtfReader::kMaxTableEntries) return false;
    m_colours.push_back(m_pending ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_pending = false;
    return true;
}

} // namespace korvane
