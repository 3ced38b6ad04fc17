/*
 * Keeps a pointer number, an icon picture and the cursor built from it, and puts the resulting
 * cursor on a widget. Each setter stores its new state only after the input has passed its checks
 * and then runs apply, so a refused value leaves both the state and the widget as they were.
 */
#include "toolkit/MouseCursor.h"

#include "toolkit/IconFiles.h"
#include "toolkit/MousePointer.h"
#include "toolkit/PictureLoader.h"

#include <QWidget>

namespace korvane {

bool MouseCursor::setMousePointer(int pointer, QWidget& widget) {
    if (!MousePointer::isValid(pointer)) return false;
    m_pointer = pointer;
    apply(widget);
    return true;
}

bool MouseCursor::setMouseIcon(const Picture& icon, QWidget& widget) {
    if (icon.Type() == Picture::None) {
        m_icon = Picture();
        m_custom.reset();
        apply(widget);
        return true;
    }
    const auto cursor = IconFiles::cursorFromPicture(icon);
    if (!cursor) return false;
    m_icon = icon;
    m_custom = cursor;
    apply(widget);
    return true;
}

bool MouseCursor::loadMouseIcon(const QString& path, QWidget& widget) {
    const auto picture = PictureLoader::LoadPicture(path);
    const auto cursor = IconFiles::cursorFromFile(path);
    // Both reads finish before either member is assigned, so m_icon and m_custom change together
    // or not at all.
    if (!picture || !cursor) return false;
    m_icon = *picture;
    m_custom = cursor;
    apply(widget);
    return true;
}

void MouseCursor::apply(QWidget& widget) const {
    if (m_pointer == MousePointer::Custom) {
        if (m_custom)
            widget.setCursor(*m_custom);
        else
            widget.setCursor(Qt::ArrowCursor);
        return;
    }
    if (const auto shape = MousePointer::shape(m_pointer))
        widget.setCursor(*shape);
    else
        widget.unsetCursor();
}

} // namespace korvane
