#pragma once

#include "controls/text/RtfReader.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace korvane {

// The font table of a rich-text document: each font's number, name, and the code page of its
// character set. It holds at most RtfReader::kMaxTableEntries fonts.
class RtfFontTable {
  public:
    struct Font {
        int number = 0;
        QString name;
        int codePage = 0; // 0 where the character set names none
    };

    // Starts the entry of a font number, while the table has room; the first entry of a number
    // is the one its text uses.
    void start(int number);
    // Gives the entry at hand the code page of a character set; false without an entry.
    bool setCharset(int charset);
    // Whether the entry at hand waits for its name.
    bool wantsName() const { return !m_fonts.empty() && m_fonts.back().name.isEmpty(); }
    void setName(const QString& name) { m_fonts.back().name = name; }

    // The font of a number; null for a number the table does not hold.
    const Font* find(int number) const {
        const auto found = m_index.find(number);
        return found == m_index.end() ? nullptr : &m_fonts[found->second];
    }

    // The code page of a font character set, for the character sets that name one; 0 for others.
    static int codePageOfCharset(int charset);

  private:
    std::vector<Font> m_fonts;
    std::unordered_map<int, size_t> m_index;
};

} // namespace korvane
