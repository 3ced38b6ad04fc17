#include "core/ListModel.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/ListModelView.h"

#include <QAccessible>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <typeinfo>

namespace korvane {
namespace {

// Assistive technology finds each control with the interface Qt gives the Qt widget it is built
// on: the program's plain controls as plain widgets, a control built on a list as a list, and a
// window as a window.
TEST(ControlAccessibility, EachControlHasTheInterfaceOfTheQtWidgetItIsBuiltOn) {
    QWidget window;
    Label label(&window);
    ListModel model;
    ListModelView list(model, &window);
    Form form;
    QWidget plainChild(&window);
    QListWidget plainList(&window);
    QWidget plainWindow;
    struct Case {
        const char* what;
        QWidget* control;
        QWidget* qtWidget;
    };
    const Case cases[] = {
        {"plain control", &label, &plainChild},
        {"control built on a list", &list, &plainList},
        {"window", &form, &plainWindow},
    };
    for (const Case& c : cases) {
        c.control->show();
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(c.control);
        QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(c.qtWidget);
        ASSERT_NE(control, nullptr) << c.what;
        ASSERT_NE(qt, nullptr) << c.what;
        EXPECT_TRUE(control->isValid()) << c.what;
        EXPECT_EQ(control->object(), c.control) << c.what;
        EXPECT_EQ(control->role(), qt->role()) << c.what;
        EXPECT_EQ(typeid(*control), typeid(*qt)) << c.what;
    }
}

} // namespace
} // namespace korvane
