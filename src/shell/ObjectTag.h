#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// An object's Tag as the page loader stores it: the click script, then optionally "*#Over#*" and
// the hover script; each script is actions joined by "***code***".
namespace ObjectTag {

// What a click runs: the whole Tag when it has no "*#Over#*", else the part before it. An empty
// part before "*#Over#*" runs nothing (run whole, the hover actions after the first piece would
// run on a click).
QString clickScript(const QString& tag);
// What a hover runs: the part after "*#Over#*"; empty when there is no such part.
QString hoverScript(const QString& tag);
// The actions of a script in order, empty pieces included; none for an empty script.
QStringList actions(const QString& script);

} // namespace ObjectTag
} // namespace korvane
