#pragma once

#include <QString>

namespace korvane::test {

// The shared libraries mapped into this process, read from the system's list of its mappings.
class LoadedLibraries {
  public:
    // Whether a mapped file's name contains the text (false where the system cannot tell).
    static bool contains(const QString& nameFragment);
    // The same for another process of this user, by its process id.
    static bool containsIn(qint64 processId, const QString& nameFragment);
};

} // namespace korvane::test
