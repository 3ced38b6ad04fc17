#pragma once

#include <QString>
#include <QWidget>

namespace korvane {

// A control the page surface keeps for one purpose, or element 0 of an array (the template
// every new element of its kind starts from): made hidden, under its name.
template <class T> T* hiddenNamedControl(QWidget* parent, const QString& name) {
    T* control = new T(parent);
    control->setName(name);
    control->hide();
    return control;
}

} // namespace korvane
