#include "shell/RuntimeExit.h"

#include "platform/ExtractionFolder.h"
#include "platform/PlatformServices.h"
#include "services/resolution.h"
#include "shell/Form1.h"

namespace korvane::RuntimeExit {

void endProgram(int exitCode)
{
    resolution::RestoreDisplayMode();
    PlatformServices::current().endProcess(exitCode);
}

void leaveMainWindow(Form1& window)
{
    window.Hide();
    ExtractionFolder::deleteAllFiles();
    // The exit window with its picture comes with the small windows of the shell.
    endProgram(0);
}

} // namespace korvane::RuntimeExit
