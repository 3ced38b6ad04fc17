#pragma once

#include "support/TestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace korvane::test {

// A picture file of one colour, written into the folder in the format its name's ending names.
inline QString writePicture(const TempFolder& folder, const QString& name, QSize size,
                            QColor colour, const char* format = "PNG") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return folder.write(name, bytes);
}

// A press and a release of a mouse button at a point of the widget, as the user makes them.
inline void mouseEvent(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                                                                   : Qt::MouseButtons(Qt::NoButton);
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}
inline void click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = {1, 1}) {
    mouseEvent(widget, QEvent::MouseButtonPress, button, at);
    mouseEvent(widget, QEvent::MouseButtonRelease, button, at);
}

} // namespace korvane::test
