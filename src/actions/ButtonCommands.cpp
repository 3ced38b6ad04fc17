/*
 * Shows, hides, enables, disables or renames a push button of the window. One command finds its
 * button by name through the page's directory, the other four by a number in the action; both ways
 * end at the window's push button array and a setter on the element, and a failed step leaves all
 * buttons as they were.
 */
#include "actions/ButtonCommands.h"

#include "actions/ActionInterpreter.h"
#include "core/Conversions.h"
#include "runtime/PageSurface.h"

namespace korvane::ButtonCommands {

namespace {

// The element whose index field 1 gives: any loaded element, the template included, on any
// page; no field, no number or no such element gives none.
PushButton* buttonByIndex(ActionInterpreter& self, const TagAction& action) {
    const auto field = action.field(1);
    if (!field) return nullptr;
    // The number is used as the element index as it stands, with no search by name.
    const auto index = conv::toInteger(*field);
    return index ? self.window().pushButtons(*index) : nullptr;
}

} // namespace

void changeByName(ActionInterpreter& self, const TagAction& action) {
    const auto name = action.field(1);
    if (!name) return;
    const auto index = self.findPageObject(u"But", *name);
    if (!index) return;
    PushButton* button = self.window().pushButtons(*index);
    const auto state = action.field(2);
    // A name found in the directory does not guarantee a loaded element, so the pointer is tested
    // as well.
    if (button == nullptr || !state) return;
    // The words must match exactly: "enabled" in lower case is not a state and would become the
    // caption.
    if (*state == u"Enabled")
        button->setButtonEnabled(true);
    else if (*state == u"Disabled")
        button->setButtonEnabled(false);
    else if (*state == u"Visible = True")
        button->setVisibleValue(true);
    else if (*state == u"Visible = False")
        button->setVisibleValue(false);
    else
        button->setCaption(*state);
}

void hide(ActionInterpreter& self, const TagAction& action) {
    if (PushButton* button = buttonByIndex(self, action)) button->setVisibleValue(false);
}

void show(ActionInterpreter& self, const TagAction& action) {
    if (PushButton* button = buttonByIndex(self, action)) button->setVisibleValue(true);
}

void disable(ActionInterpreter& self, const TagAction& action) {
    if (PushButton* button = buttonByIndex(self, action)) button->setButtonEnabled(false);
}

void enable(ActionInterpreter& self, const TagAction& action) {
    if (PushButton* button = buttonByIndex(self, action)) button->setButtonEnabled(true);
}

} // namespace korvane::ButtonCommands
