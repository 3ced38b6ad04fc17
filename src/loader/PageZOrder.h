#pragma once

namespace korvane {

class PageSurface;

namespace PageZOrder {

// Applies the page's z-order file, member <page>psnt.xmz, line by line: each line brings one
// element to the front or sends it to the back. Bad lines are skipped.
void apply(PageSurface& window);

} // namespace PageZOrder
} // namespace korvane
