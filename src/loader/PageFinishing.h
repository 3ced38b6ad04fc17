#pragma once

#include <QString>

namespace korvane {

class PageWindow;

namespace PageFinishing {

// Window size, border and opacity by window kind, and on every page after the first the
// page-open actions (the design's Command2_Click).
void Command2_Click(PageWindow& window);
// Shows what was built hidden and starts the transition (the design's Command3_Click).
void Command3_Click(PageWindow& window);
// Runs a TagScript: its actions, split at "***code***", queued in lk and run one at a time.
void runScript(PageWindow& window, const QString& script);

} // namespace PageFinishing
} // namespace korvane
