#pragma once

#include "graphics/Picture.h"

#include <QString>
#include <cstdint>

namespace korvane {

// What the desktop knows about a file: its icon as a picture, its display name, its type
// description and its executable kind. A file the desktop does not know gives no picture, empty
// names or kind 0; nothing here reports an error.
class FileIcons {
  public:
    // 0 large (32 x 32) icons, any other value small (16 x 16) ones.
    int32_t IconType = 0;

    // The file's icon; no picture for a path that does not exist.
    Picture Icon(const QString& path) const;
    QString DisplayName(const QString& path) const;
    // The description of the file's type ("PNG image"), from the MIME database.
    QString TypeName(const QString& path) const;
    // 0 not an executable, 1 windowed program, 2 MS-DOS program, 3 console program; read from
    // the file's first bytes within fixed bounds.
    int32_t ExeType(const QString& path) const;
};

} // namespace korvane
