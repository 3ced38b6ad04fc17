#pragma once

namespace korvane {

class PageHost;

namespace PageBuilder {

// Builds the page whose number is the text of the surface's page number field: clears the old
// page, reads the page file record by record, and finishes the window. False when the page file
// could not be opened; the build then ends after the clearing, leaving an empty page.
bool buildPage(PageHost& host);

} // namespace PageBuilder
} // namespace korvane
