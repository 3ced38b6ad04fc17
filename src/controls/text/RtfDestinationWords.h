#pragma once

#include "controls/text/RtfGroupState.h"
#include "controls/text/RtfWord.h"

#include <optional>

namespace korvane {

// The words that choose what a group's content is: document text, the font or colour table, a
// picture, an embedded object and its result, or a part of the document that is not shown (a
// style sheet, a header, a field's instruction ...).
class RtfDestinationWords {
  public:
    using Destination = RtfGroupState::Destination;

    // The destination a group takes at the word; nothing for a word that chooses none. `current`
    // is the group's destination, `outer` that of the group around it (the group's own for the
    // outermost), and `ignoring` whether the group's content is passed over already.
    static std::optional<Destination> of(RtfWord word, Destination current, Destination outer,
                                         bool ignoring);
};

} // namespace korvane
