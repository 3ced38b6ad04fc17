#pragma once

#include <functional>

namespace korvane {

// The scroll bar's own events (its DblClick is the control's): Change after every value set
// through Value and at the release of a drag that moved the thumb; Scroll at every drag step that
// moved it, with Value already set.
struct ScrollBarEvents {
    std::function<void()> Change;
    std::function<void()> Scroll;
};

} // namespace korvane
