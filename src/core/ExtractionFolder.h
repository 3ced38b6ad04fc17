#pragma once

#include <QString>

namespace korvane {

// The private folder into which archive members are extracted. It holds copies of project files
// that other users of the machine have no business reading or replacing, so it lives under
// $XDG_RUNTIME_DIR when that is set ("Korvane"), else in the temporary folder as "Korvane-<uid>",
// and is created with mode 0700. A folder there that is a symbolic link, is not a folder, or
// belongs to another user is refused.
//
// Each running program extracts into a folder of its own inside it, named after its process:
// two programs started on one disc extract the same member names, and each would otherwise take
// the other's fresh copy away as an older copy of that name. The program holds a lock on its
// folder while it runs, so that the system lets it go when the program ends in any way; a
// program that makes its folder removes those whose program has gone (killed, crashed), and
// never one whose program still runs.
class ExtractionFolder {
  public:
    // This program's folder's native path with a trailing "/", created when missing; empty when
    // refused.
    static QString ensure();
    // The path it has, whether or not it exists (trailing "/").
    static QString path();
    // The folder of every program of the user, which holds each program's folder (trailing "/").
    static QString sharedPath();
    // Deletes this program's folder with every file in it (the program's exit does this); the
    // next extraction makes it anew.
    static void deleteAllFiles();
};

} // namespace korvane
