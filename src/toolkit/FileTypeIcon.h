#pragma once

#include <QIcon>
#include <QString>

namespace korvane {

// The icon the desktop's icon theme gives a file's type: the file's MIME type names an icon (and
// a generic one for its family, "image-x-generic" for pictures), looked up in the desktop's
// theme and, when the desktop names none or that one lacks it, in Adwaita and then hicolor.
class FileTypeIcon {
  public:
    // The first of the type's icon names that a theme has, or "" when none has one.
    static QString iconName(const QString& nativePath);
    // That icon, or a null icon.
    static QIcon icon(const QString& nativePath);
};

} // namespace korvane
