#pragma once

#include <QString>

namespace korvane {

class PageSurface;

// The page record's steps for the page movie and the intro movie.
namespace PageMovie {

// The movie's end script becomes the page movie's Tag; the movie takes the rectangle of the
// movie frame, and its position slider lies along the movie's bottom edge.
void placeFromRecord(PageSurface& window, const QString& endActionsField);

// On the first page, before any navigation, a named intro movie plays over the whole screen
// while the main window waits hidden, transparent and off the screen; true when it started.
bool startIntro(PageSurface& window);

} // namespace PageMovie
} // namespace korvane
