/*
 * Bounds a font's size and builds its QFont, which does not carry the character set.
 */
#include "toolkit/StdFont.h"

namespace korvane {

bool StdFont::setSize(float points) {
    // Negated so that NaN is refused too; 2160 itself passes.
    if (!(points > 0.0f) || points > 2160.0f) return false;
    m_size = points;
    return true;
}

QFont StdFont::toQFont() const {
    QFont font(m_name);
    font.setPointSizeF(m_size);
    font.setBold(m_bold);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    font.setStrikeOut(m_strikethrough);
    return font;
}

} // namespace korvane
