#pragma once

namespace korvane {

class Form1;

// How the runtime ends: the display mode the project switched to is put back first.
namespace RuntimeExit {

void endProgram(int exitCode);
// The main window closes: it hides, the extraction folder is emptied and the program ends.
void leaveMainWindow(Form1& window);

} // namespace RuntimeExit
} // namespace korvane
