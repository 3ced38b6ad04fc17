#include "toolkit/ControlAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QByteArrayView>
#include <QWidget>

namespace korvane {

namespace {

// The nearest class of the object's ancestry that is not one of the program's own.
const QMetaObject* nearestForeignClass(const QObject& object) {
    const QMetaObject* meta = object.metaObject();
    while (meta != nullptr && QByteArrayView(meta->className()).startsWith("korvane::"))
        meta = meta->superClass();
    return meta;
}

QAccessibleInterface* interfaceOf(const QString& className, QObject* object) {
    // Asked once for each class name from the object's own up, the first time for its own.
    // Windows, Qt's own widgets and controls built on a Qt widget of another kind keep the
    // interface Qt gives them.
    if (object == nullptr || !object->isWidgetType() ||
        !className.startsWith(QLatin1StringView("korvane::")) ||
        className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->isWindow() || nearestForeignClass(*object) != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget);
}

} // namespace

void ControlAccessibility::install() {
    static const bool installed = [] {
        QAccessible::installFactory(interfaceOf);
        return true;
    }();
    (void)installed;
}

} // namespace korvane
