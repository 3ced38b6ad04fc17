#pragma once

#include <QString>

namespace korvane {

// Whether a file lies inside a folder, judged on the file system rather than on the text: both
// are turned into their real paths ("." and ".." folded, every symbolic link followed) before the
// file's path is compared with the folder's, whole components only ("/disc2" is not inside
// "/disc"). So a path that climbs out with "..", or a link inside the folder that points
// elsewhere, lies outside. A path that does not exist lies outside too, since what it would
// name once it is made cannot be known.
class FolderContainment {
  public:
    // Longer path texts than this (the system's own limit) lie outside without a look.
    static constexpr qsizetype kMaxPathLength = 4096;

    static bool contains(const QString& folder, const QString& path);
};

} // namespace korvane
