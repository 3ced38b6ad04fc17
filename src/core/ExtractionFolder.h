#pragma once

#include <QString>

namespace korvane {

// The private folder into which archive members are extracted. It holds copies of project files
// that other users of the machine have no business reading or replacing, so it lives under
// $XDG_RUNTIME_DIR when that is set ("Korvane"), else in the temporary folder as "Korvane-<uid>",
// and is created with mode 0700. A folder there that is a symbolic link, is not a folder, or
// belongs to another user is refused.
class ExtractionFolder {
  public:
    // The folder's native path with a trailing "/", created when missing; empty when refused.
    static QString ensure();
    // The path it has, whether or not it exists (trailing "/").
    static QString path();
    // Deletes every file in the folder (the program's exit does this).
    static void deleteAllFiles();
};

} // namespace korvane
