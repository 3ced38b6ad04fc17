#pragma once

#include "controls/text/RtfGroupState.h"
#include "controls/text/RtfWord.h"

#include <optional>

namespace korvane {

// The words that set a group's character and paragraph formatting: bold, italic, underline,
// strike-through, hidden text, the colours, the font size, the character and paragraph defaults,
// and the paragraph's alignment.
class RtfFormattingWords {
  public:
    struct Change {
        RtfGroupState state; // the group's state after the word
        // Whether the text read before the word ends its run (and its bytes are decoded): the
        // on-off words end it only where they change the state, the others always.
        bool endsRun;
    };

    // What the word does to a group's state; nothing for a word that sets no formatting.
    static std::optional<Change> change(RtfWord word, bool hasParameter, int parameter,
                                        const RtfGroupState& state);
};

} // namespace korvane
