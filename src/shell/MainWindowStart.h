#pragma once

#include <functional>

namespace korvane {

class MainWindow;

namespace MainWindowStart {

// The main window's start: variables, project archive, fonts, the first page, then the page
// names, the cursor, the backdrop picture, the object directory and the title bar; a project
// archive larger than a single read has its object directory and title bar read right after
// the first page shows. A project whose first page cannot be built ends with a message instead
// of leaving an invisible window behind. Returns the work left for after the first page's paint
// (that object directory and title bar), or nothing.
std::function<void()> run(MainWindow& window);

} // namespace MainWindowStart
} // namespace korvane
