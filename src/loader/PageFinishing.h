#pragma once

#include <QString>

namespace korvane {

class PageHost;
class PageSurface;

// The steps that finish a page build after its records.
namespace PageFinishing {

// Window size, border and opacity by the page's window kind; a bordered window is centred on
// the screen once.
void applyWindowKind(PageSurface& window);
// On every build after the first page's actions have run: the page's opening actions.
void runPageOpenActions(PageHost& host);
// Shows what was built hidden and starts the transition.
void revealPage(PageSurface& window);
// Runs a TagScript: its actions, split at "***code***", queued in the surface's pending actions
// and run one at a time through the host.
void runScript(PageHost& host, const QString& script);

} // namespace PageFinishing
} // namespace korvane
