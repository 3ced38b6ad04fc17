/*
 * Reads an icon file once and puts the icon on a window and, if asked, on its topmost owner.
 */
#include "toolkit/WindowIcon.h"

#include "toolkit/IconFiles.h"

#include <QWidget>

namespace korvane::WindowIcon {

void SetWindowIconFromFile(QWidget* window, const QString& path, bool alsoOwner) {
    if (window == nullptr) return;
    const QIcon icon = IconFiles::iconFromFile(path);
    if (alsoOwner) {
        QWidget* owner = window->window();
        // window() stops at a dialog; its parent leads further up.
        while (owner->parentWidget() != nullptr)
            owner = owner->parentWidget()->window();
        owner->setWindowIcon(icon);
    }
    window->setWindowIcon(icon);
}

} // namespace korvane::WindowIcon
