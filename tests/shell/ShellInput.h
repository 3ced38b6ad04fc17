#pragma once

#include "support/RecordingServices.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

namespace korvane::test {

// A left click as the window system delivers it to a widget, at a point of the widget.
inline void clickAt(QWidget& widget, const QPointF& at) {
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

// A left click a few pixels inside a widget.
inline void click(QWidget& widget) {
    clickAt(widget, QPointF(5, 5));
}

// The pointer moving over a widget, a few pixels inside it, without a button held.
inline void moveOver(QWidget& widget) {
    const QPointF inside(5, 5);
    QMouseEvent move(QEvent::MouseMove, inside, widget.mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The names of the sounds played, in order ("enter", "cross").
inline QStringList soundNames(const RecordingServices& services) {
    QStringList names;
    for (const QString& path : services.sounds)
        names << QFileInfo(path).completeBaseName();
    return names;
}

} // namespace korvane::test
