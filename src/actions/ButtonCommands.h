#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that change the page's push buttons: by the name the author gave a button
// ("loadBut") or by its element index ("ButtonHide", "ButtonShow", "ButtonDisabled",
// "ButtonEnabled"). A button that cannot be found, or an action without the field a command
// needs, changes nothing.
namespace ButtonCommands {

// "loadBut***Sepa***name***Sepa***state": "Enabled", "Disabled", "Visible = True" and
// "Visible = False" (exact) set the state; any other text becomes the caption.
void changeByName(ActionInterpreter& self, const TagAction& action);
void hide(ActionInterpreter& self, const TagAction& action);
void show(ActionInterpreter& self, const TagAction& action);
void disable(ActionInterpreter& self, const TagAction& action);
void enable(ActionInterpreter& self, const TagAction& action);

} // namespace ButtonCommands
} // namespace korvane
