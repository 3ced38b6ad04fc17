#pragma once

namespace korvane {

class PageWindow;
class PictureBox;

// The page's background picture, the snapshot that covers the window while a page is built, and
// the tiling of the background.
namespace PageBackground {

// Copies what the window shows into the picture box, which then covers the client area. The
// first call after the window loads only arms the snapshot (there is no old page yet).
void SaveFormImageToFile(PageWindow& window, PictureBox& box);
// Tiles the picture of Imagexxx over the window from its top-left corner.
void refpagebac(PageWindow& window);
// The page background step: the member named by bkSrc, or "bg<page>.bmp"; an absent member
// clears the window's and Imagexxx's pictures.
void apply(PageWindow& window);

} // namespace PageBackground
} // namespace korvane
