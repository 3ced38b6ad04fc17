#pragma once

namespace korvane {

class MainWindow;

// How the runtime ends: the display mode the project switched to is put back first.
namespace RuntimeExit {

void endProgram(int exitCode);
// The main window closes: it hides, the extraction folder is emptied, the backdrop is hidden
// and the exit window takes over, which ends the program.
void leaveMainWindow(MainWindow& window);
// Unloads the runtime's windows in a fixed order (main window, intro movie, movie window,
// start-up, About, exit, slide show); windows that are not loaded are passed over.
void unloadWindows();

} // namespace RuntimeExit
} // namespace korvane
