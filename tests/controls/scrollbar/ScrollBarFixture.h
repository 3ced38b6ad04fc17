#pragma once

#include "controls/scrollbar/ScrollBar.h"
#include "toolkit/PropertyBag.h"

#include <memory>

namespace korvane::test {

// A stored bar (read from a bag that may hold settings) of the given size in twips, with its
// Change and Scroll events counted.
struct CountedBar {
    explicit CountedBar(const PropertyBag& bag = PropertyBag(), float width = 0, float height = 0)
        : bar(std::make_unique<ScrollBar>()) {
        bar->readProperties(bag);
        if (width > 0 || height > 0) bar->Move(0, 0, width, height);
        bar->scrollEvents().Change = [this] { ++changes; };
        bar->scrollEvents().Scroll = [this] { ++scrolls; };
        bar->events().DblClick = [this] { ++doubleClicks; };
    }

    ScrollBar* operator->() const { return bar.get(); }

    std::unique_ptr<ScrollBar> bar;
    int changes = 0;
    int scrolls = 0;
    int doubleClicks = 0;
};

// A bag that makes a vertical bar, as the lists store theirs.
inline PropertyBag verticalBag() {
    PropertyBag bag;
    bag.WriteProperty("orientation", 1, 0);
    return bag;
}

} // namespace korvane::test
