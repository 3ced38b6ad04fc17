#pragma once

namespace korvane {

class PageSurface;

// The alpha pictures and shapes of a page are built hidden and shown together once the page is
// complete.
namespace PictureReveal {

// Each alpha picture whose tooltip carries a visibility flag ("tip#QK#False") is shown or hidden
// by it and keeps the tooltip part; one without the flag is shown. Every shape is shown.
void reveal(PageSurface& window);

} // namespace PictureReveal
} // namespace korvane
