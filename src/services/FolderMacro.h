#pragma once

#include <QString>

namespace korvane {

// A bracketed folder name of the action language ("[Desktop]", "[Temp]" ...) and the folder of
// the current user's machine it stands for, read from the special folders. Names are compared
// exactly; "[Fixed Path]", a name in other letter case and any other text give "", as does a
// folder this machine lacks. Paths come without a trailing separator.
class FolderMacro {
  public:
    static QString resolve(const QString& macro);
};

} // namespace korvane
