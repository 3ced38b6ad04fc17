#pragma once

#include <QString>

namespace korvane {

// The commands whose arguments a variable's value must not reshape: a value expanded into an
// action of "EXE", "doscmd", "runatstartup" or "CVALUE" that brings in one of the action
// language's separators could add fields the author never wrote (another program, parameters,
// the administrator flag, a condition). Such an action is not run and the user is told why.
class ExpandedSeparators {
  public:
    // True (after the message) when action `before` is one of those commands and its expanded
    // text `after` holds more of some separator than before did.
    static bool refuse(const QString& before, const QString& after);
};

} // namespace korvane
