/*
 * Keeps font entries in the order they are started, with m_index leading from a font number to its
 * entry; a character set goes to the entry started last.
 */
#include "controls/text/RtfFontTable.h"

namespace korvane {

void RtfFontTable::start(int number) {
    if (int(m_fonts.size()) >= RtfReader::kMaxTableEntries) return;
    // The size before the push is the new entry's position. emplace() leaves a number already
    // present alone, so find() keeps returning its first entry.
    m_index.emplace(number, m_fonts.size());
    m_fonts.push_back(Font{number, {}, 0});
}

bool RtfFontTable::setCharset(int charset) {
    if (m_fonts.empty()) return false;
    m_fonts.back().codePage = codePageOfCharset(charset);
    return true;
}

int RtfFontTable::codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

} // namespace korvane
