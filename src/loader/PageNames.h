#pragma once

namespace korvane {

class Image;
class PageSurface;

// Feeds after the main work of the start and of a page build.
namespace PageNames {

// Reloads the page names list from "data\pageslist.pge" of the application folder when the file
// exists; otherwise the list keeps its items.
void loadPageNames(PageSurface& window);
// Loads the picture of a picture object: member <page>p<index>.pic; an absent member leaves the
// element's picture as it was.
void loadObjectPicture(PageSurface& window, Image& element);

} // namespace PageNames
} // namespace korvane
