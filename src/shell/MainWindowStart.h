#pragma once

namespace korvane {

class MainWindow;

namespace MainWindowStart {

// The main window's start: variables, project archive, fonts, the first page, then the page
// names, the object directory, the cursor and the background. A project whose first page
// cannot be built ends with a message instead of leaving an invisible window behind.
void run(MainWindow& window);

} // namespace MainWindowStart
} // namespace korvane
