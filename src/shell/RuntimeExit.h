#pragma once

#include <QString>

namespace korvane {

class MainWindow;

// How the runtime ends: the display mode the project switched to is put back first.
namespace RuntimeExit {

void endProgram(int exitCode);
// The project cannot be used (its archive is missing or cannot be read): the user is told so in
// a critical message under the program's title, and the program ends with a failure status.
void endWithProjectError(const QString& message);
// The texts of that message.
inline const QString kArchiveMissing =
    QStringLiteral("Warning: Could not find data file \"Korvane.dat\"");
inline const QString kArchiveUnreadable =
    QStringLiteral("Warning: Could not read data file \"Korvane.dat\"");
// The main window closes: it hides, the extraction folder is emptied, the backdrop is hidden
// and the exit window takes over, which ends the program.
void leaveMainWindow(MainWindow& window);
// Unloads the runtime's windows in a fixed order (main window, intro movie, movie window,
// start-up, About, exit, slide show); windows that are not loaded are passed over.
void unloadWindows();

} // namespace RuntimeExit
} // namespace korvane
