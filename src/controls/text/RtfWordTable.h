#pragma once

#include "controls/text/RtfWord.h"

#include <string_view>

namespace korvane {

// The meaning of each control word the rich-text reader acts on, by its letters.
class RtfWordTable {
  public:
    // The word of the given letters; Other for a word the reader passes over. A lookup costs a
    // few comparisons and no allocation, however many words the document holds.
    static RtfWord find(std::string_view name);
};

} // namespace korvane
