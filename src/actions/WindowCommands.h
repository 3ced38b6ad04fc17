#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that act on the main window, the desktop and the machine. Everything outside the
// program goes through the platform services; the About, backdrop and exit windows through the
// interpreter's host.
namespace WindowCommands {

// "title**msg**text**msg**letter": a box with an OK button and the icon of the letter ("i", "e",
// "q", "c", "n"); any other letter, or no text, shows nothing.
void showMessageBox(ActionInterpreter& self, const TagAction& action);
void stayOnTop(ActionInterpreter& self, const TagAction& action);
void leaveTop(ActionInterpreter& self, const TagAction& action);
void copyToClipboard(ActionInterpreter& self, const TagAction& action);
// The first four characters of the argument are the width in pixels, the last four the height.
void resizeWindow(ActionInterpreter& self, const TagAction& action);
void minimize(ActionInterpreter& self, const TagAction& action);
// Hides the main window (and the backdrop) to the notification area.
void hideToTray(ActionInterpreter& self, const TagAction& action);
// Asks with the argument as the question; Yes leaves through the closing window.
void confirmExit(ActionInterpreter& self, const TagAction& action);
void exitProgram(ActionInterpreter& self, const TagAction& action);
void showAbout(ActionInterpreter& self, const TagAction& action);
void printWindow(ActionInterpreter& self, const TagAction& action);
void powerOff(ActionInterpreter& self, const TagAction& action);
void reboot(ActionInterpreter& self, const TagAction& action);
void openTray(ActionInterpreter& self, const TagAction& action);
void closeTray(ActionInterpreter& self, const TagAction& action);
// Opens the tray and ends the program at once.
void openTrayAndEnd(ActionInterpreter& self, const TagAction& action);

// Hides the main window and the backdrop, then shows the closing window, which ends the program.
void exitSequence(ActionInterpreter& self);

} // namespace WindowCommands
} // namespace korvane
