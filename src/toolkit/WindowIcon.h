#pragma once

#include <QString>

class QWidget;

namespace korvane::WindowIcon {

// The window (and, with alsoOwner, the top of its owner chain) shows the icon of an .ico file
// at the large and small icon sizes. A file that does not load gives an empty icon.
void SetWindowIconFromFile(QWidget* window, const QString& path, bool alsoOwner);

} // namespace korvane::WindowIcon
