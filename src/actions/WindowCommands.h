#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that act on the main window, the desktop and the machine. Everything outside the
// program goes through the platform services; the closing window through the interpreter's shell
// hooks.
namespace WindowCommands {

// "title**msg**text**msg**letter": a box with an OK button and the icon of the letter ("i", "e",
// "q", "c", "n"); any other letter, or no text, shows nothing.
void MessageBox(ActionInterpreter& self, const TagAction& action);
void ontop(ActionInterpreter& self, const TagAction& action);
void notop(ActionInterpreter& self, const TagAction& action);
void clip(ActionInterpreter& self, const TagAction& action);
// The first four characters of the argument are the width in pixels, the last four the height.
void size(ActionInterpreter& self, const TagAction& action);
void min(ActionInterpreter& self, const TagAction& action);
// Hides the main window (and the backdrop) to the notification area.
void hideToTray(ActionInterpreter& self, const TagAction& action);
// Asks with the argument as the question; Yes leaves through the closing window.
void endco(ActionInterpreter& self, const TagAction& action);
void end(ActionInterpreter& self, const TagAction& action);
void about(ActionInterpreter& self, const TagAction& action);
void PNT(ActionInterpreter& self, const TagAction& action);
void shut(ActionInterpreter& self, const TagAction& action);
void rest(ActionInterpreter& self, const TagAction& action);
void opcd(ActionInterpreter& self, const TagAction& action);
void clcd(ActionInterpreter& self, const TagAction& action);
// Opens the tray and ends the program at once.
void label(ActionInterpreter& self, const TagAction& action);

// Hides the main window and the backdrop, then shows the closing window, which ends the program.
void ExitSequence(ActionInterpreter& self);

} // namespace WindowCommands
} // namespace korvane
