#pragma once

#include "graphics/Picture.h"

#include <QCursor>
#include <QString>

#include <optional>

class QWidget;

namespace korvane {

// A window's or control's MousePointer and MouseIcon settings, applied to its widget: a standard
// pointer number shows that shape, 99 shows the MouseIcon (or the default cursor while it has
// none), 0 inherits from the container.
class MouseCursor {
  public:
    int MousePointer() const { return m_pointer; }
    bool setMousePointer(int pointer, QWidget& widget);
    const Picture& MouseIcon() const { return m_icon; }
    // A picture that cannot serve as a cursor is refused and the old icon kept.
    bool setMouseIcon(const Picture& icon, QWidget& widget);
    // Reads the cursor from an .ico or .cur file, with the file's hot spot.
    bool loadMouseIcon(const QString& path, QWidget& widget);

  private:
    void apply(QWidget& widget) const;

    int m_pointer = 0;
    Picture m_icon;
    std::optional<QCursor> m_custom;
};

} // namespace korvane
