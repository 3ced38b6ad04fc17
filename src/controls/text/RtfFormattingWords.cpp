/*
 * Works out a formatting word on a copy of the group's state, so that the caller can end the run
 * in progress under the old state before it takes the new one. The on-off words compare the copy
 * with the original to tell whether the run must end. A word not handled here returns nothing,
 * which leaves the caller free to read it as something else.
 */
#include "controls/text/RtfFormattingWords.h"

namespace korvane {

std::optional<RtfFormattingWords::Change> RtfFormattingWords::change(RtfWord word,
                                                                     bool hasParameter,
                                                                     int parameter,
                                                                     const RtfGroupState& state) {
    RtfGroupState s = state;
    // An on-off word without a parameter, or with one other than 0, turns its formatting on.
    const bool on = !hasParameter || parameter != 0;
    switch (word) {
    case RtfWord::Bold:
        s.bold = on;
        // Turning bold on in a group that is bold already leaves the states equal, so the run goes
        // on unbroken.
        return Change{s, !(s == state)};
    case RtfWord::Italic:
        s.italic = on;
        return Change{s, !(s == state)};
    case RtfWord::Underline:
        s.underline = on;
        return Change{s, !(s == state)};
    case RtfWord::UnderlineNone:
        s.underline = false;
        return Change{s, !(s == state)};
    case RtfWord::Strike:
        s.strike = on;
        return Change{s, !(s == state)};
    case RtfWord::Hidden:
        s.hidden = on;
        return Change{s, !(s == state)};
    case RtfWord::Foreground:
        s.foreground = parameter;
        return Change{s, true};
    case RtfWord::Background:
        s.background = parameter;
        return Change{s, true};
    case RtfWord::FontSize:
        // Sizes from 1 to 3276 half points are kept, so 48 stays 48; 0, -5 or 4000 falls back to
        // 24, the size a fresh state has.
        s.halfPoints = parameter > 0 && parameter <= 3276 ? parameter : 24;
        return Change{s, true};
    case RtfWord::Plain:
        // The character defaults; what the group reads and its paragraph's alignment stay.
        s = RtfGroupState{};
        s.destination = state.destination;
        s.skipAfterUnicode = state.skipAfterUnicode;
        s.alignment = state.alignment;
        return Change{s, true};
    case RtfWord::ParagraphDefaults:
        s.inTable = false;
        s.alignment = Qt::AlignLeft;
        return Change{s, true};
    case RtfWord::AlignLeft:
        s.alignment = Qt::AlignLeft;
        return Change{s, true};
    case RtfWord::AlignCentre:
        s.alignment = Qt::AlignHCenter;
        return Change{s, true};
    case RtfWord::AlignRight:
        s.alignment = Qt::AlignRight;
        return Change{s, true};
    case RtfWord::AlignJustify:
        s.alignment = Qt::AlignJustify;
        return Change{s, true};
    default:
        return std::nullopt;
    }
}

} // namespace korvane
