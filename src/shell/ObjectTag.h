#pragma once

#include <QString>

namespace korvane {

// An object's Tag as the page loader stores it: the click script, then optionally "*#Over#*" and
// the hover script; each script is actions joined by "***code***" (see TagScript).
namespace ObjectTag {

// What a click runs: the whole Tag when it has no "*#Over#*", else the part before it. An empty
// part before "*#Over#*" runs nothing (run whole, the hover actions after the first piece would
// run on a click).
QString clickScript(const QString& tag);
// What a hover runs: the part after "*#Over#*"; empty when there is no such part.
QString hoverScript(const QString& tag);

} // namespace ObjectTag
} // namespace korvane
