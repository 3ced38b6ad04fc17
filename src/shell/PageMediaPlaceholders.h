#pragma once

namespace korvane {

class PageSurface;

// The pictures that stand where a page's player component is missing: a click on a Flash
// movie's placeholder ("Picture2") or a double click on the PDF placeholder ("Picture8") opens
// the page from which that component can be had, with the desktop's opener.
namespace PageMediaPlaceholders {

inline constexpr const char* kFlashPlayerPage =
    "https://www.adobe.com/products/flashplayer/end-of-life.html";
inline constexpr const char* kPdfReaderPage = "https://get.adobe.com/reader/";

// Connects the placeholders' clicks; the window's arrays keep the handlers.
void attach(PageSurface& window);

} // namespace PageMediaPlaceholders
} // namespace korvane
