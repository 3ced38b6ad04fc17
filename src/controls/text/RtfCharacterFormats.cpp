/*
 * Turns group formatting into numbered character formats. A lookup tries the last key, then the
 * map, and only then builds a format; new formats are appended, so an index stays valid and
 * takeNew can hand them over in instalments.
 */
#include "controls/text/RtfCharacterFormats.h"

#include "controls/text/RtfColourTable.h"
#include "controls/text/RtfFontTable.h"

namespace korvane {

int RtfCharacterFormats::indexOf(const RtfGroupState& s, const RtfColourTable& colours,
                                 const RtfFontTable& fonts) {
    const Key key = keyOf(s);
    if (m_last >= 0 && key == m_lastKey) return m_last;
    if (const auto known = m_indices.find(key); known != m_indices.end()) {
        m_lastKey = key;
        m_last = known->second;
        return known->second;
    }
    QTextCharFormat format;
    format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.italic);
    format.setFontUnderline(s.underline);
    format.setFontStrikeOut(s.strike);
    // Dividing by 2.0 keeps half sizes: 25 half-points give 12.5 points.
    format.setFontPointSize(s.halfPoints / 2.0);
    if (const QColor foreground = colours.at(s.foreground); foreground.isValid())
        format.setForeground(foreground);
    if (const QColor background = colours.at(s.background); background.isValid())
        format.setBackground(background);
    if (const RtfFontTable::Font* font = fonts.find(s.font); font && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    const int index = int(m_formats.size());
    m_formats.push_back(format);
    m_indices.emplace(key, index);
    m_lastKey = key;
    m_last = index;
    return index;
}

int RtfCharacterFormats::add(const QTextCharFormat& format) {
    const int index = int(m_formats.size());
    m_formats.push_back(format);
    // This format has no key, so indexOf never returns it; the next lookup goes through the map.
    m_last = -1;
    return index;
}

void RtfCharacterFormats::forget() {
    // Only the lookup is cleared: m_formats stays, so indices already given out keep their
    // meaning.
    m_indices.clear();
    m_last = -1;
}

std::vector<QTextCharFormat> RtfCharacterFormats::takeNew() {
    // With three of five formats handed over, this copies indices 3 and 4.
    std::vector<QTextCharFormat> formats(m_formats.begin() + qsizetype(m_handedOver),
                                         m_formats.end());
    m_handedOver = m_formats.size();
    return formats;
}

} // namespace korvane
