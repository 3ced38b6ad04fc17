#pragma once

namespace korvane {

class PageWindow;

namespace PageBuilder {

// Builds the page whose number is the text of the window's page field: clears the old page,
// reads the page file record by record, and finishes the window. False when the page file
// could not be opened (the build then ends after the clearing, as the design does).
bool LoadOpen(PageWindow& window);

} // namespace PageBuilder
} // namespace korvane
