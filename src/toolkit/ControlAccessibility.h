#pragma once

namespace korvane {

// The accessible interface of the program's own controls, given straight from the control's
// class: a control derived from no Qt widget but QWidget itself gets the interface Qt gives a
// plain widget, without Qt looking for one under each class name of the control's ancestry.
// Qt asks for an object's interface each time the object is shown or hidden, assistive
// technology or not, and a page change shows hundreds of controls.
class ControlAccessibility {
  public:
    // Installs the lookup once; later calls do nothing.
    static void install();
};

} // namespace korvane
