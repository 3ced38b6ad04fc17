#pragma once

#include "controls/text/RtfGroupState.h"

#include <QTextCharFormat>

#include <compare>
#include <map>
#include <vector>

namespace korvane {

class RtfColourTable;
class RtfFontTable;

// The character formats of a rich-text document's runs, each made once: runs of equal formatting
// share one format, found by its index, while the tables the formats read stay the same.
class RtfCharacterFormats {
  public:
    // The index of the format of a group's character formatting; a new format is made only for
    // formatting that differs from all before it.
    int indexOf(const RtfGroupState& state, const RtfColourTable& colours,
                const RtfFontTable& fonts);
    // Adds a format of its own, as a picture's; its index.
    int add(const QTextCharFormat& format);
    // The tables a format reads have changed: formats are made anew.
    void forget();
    // The formats made since the last call, in the order of their indices.
    std::vector<QTextCharFormat> takeNew();

    // Whether two groups' text takes the same character format.
    static bool sameFormat(const RtfGroupState& a, const RtfGroupState& b) {
        return keyOf(a) == keyOf(b);
    }

  private:
    // The formatting that makes up a character format.
    struct Key {
        bool bold;
        bool italic;
        bool underline;
        bool strike;
        int foreground;
        int background;
        int font;
        int halfPoints;
        auto operator<=>(const Key&) const = default;
    };

    static Key keyOf(const RtfGroupState& s) {
        return {s.bold,       s.italic,     s.underline, s.strike,
                s.foreground, s.background, s.font,      s.halfPoints};
    }

    std::map<Key, int> m_indices;
    Key m_lastKey{};
    int m_last = -1; // the format of m_lastKey while m_indices holds it
    std::vector<QTextCharFormat> m_formats;
    size_t m_handedOver = 0;
};

} // namespace korvane
