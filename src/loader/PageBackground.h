#pragma once

namespace korvane {

class PageSurface;
class PictureBox;

// The page's background picture, the snapshot that covers the window while a page is built, and
// the tiling of the background.
namespace PageBackground {

// Copies what the window shows into the picture box, which then covers the client area. The
// first call after the window loads only arms the snapshot (there is no old page yet).
void coverWithSnapshot(PageSurface& window, PictureBox& box);
// Tiles the picture of backgroundSource over the window from its top-left corner.
void tileBackground(PageSurface& window);
// The page background step: the member named by backgroundMember, or "bg<page>.bmp"; an absent
// member clears the window's and backgroundSource's pictures.
void apply(PageSurface& window);

} // namespace PageBackground
} // namespace korvane
