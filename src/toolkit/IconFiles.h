#pragma once

#include "graphics/Picture.h"

#include <QCursor>
#include <QIcon>
#include <QString>

#include <optional>

namespace korvane {

// Cursors and window icons out of .ico and .cur files, read by the image engine's icon reader.
class IconFiles {
  public:
    // A cursor with the file's hot spot (a cursor file's own, an icon's centre). No value when
    // the file is missing or not a picture.
    static std::optional<QCursor> cursorFromFile(const QString& path);
    // A cursor from a picture: an icon's hot spot is its centre, other pictures' the top left.
    static std::optional<QCursor> cursorFromPicture(const Picture& picture);
    // A window icon holding the file's large (32) and small (16) pictures; an empty icon when
    // the file does not load.
    static QIcon iconFromFile(const QString& path);
};

} // namespace korvane
