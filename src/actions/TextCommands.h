#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that act on the text boxes, labels and combo lists of the current page, and the
// popup menu read from a menu file of the project. Objects are found by their authors' names
// among the current page's objects; an object that is not there makes the command do nothing.
namespace TextCommands {

// "loadTXT***Sepa***box***Sepa***text": the box shows the text ("{var}name" gives the
// variable's value); no text empties it.
void setTextBoxText(ActionInterpreter& self, const TagAction& action);
// "loadlbl***Sepa***label***Sepa***text": as loadTXT, for a label's caption.
void setLabelCaption(ActionInterpreter& self, const TagAction& action);
// "loadcombo***Sepa***list***Sepa***Next Item" (or "Previous Item", "First Item", "Last Item",
// exact case): the selection moves and the chosen entry's actions run before the command ends.
void moveComboSelection(ActionInterpreter& self, const TagAction& action);
// "mnuload***Sepa***member": a popup menu of the member's captions at the pointer; a choice runs
// its script before the command ends. The extracted copy is removed.
void popupMenu(ActionInterpreter& self, const TagAction& action);
// "loadTXT2go***Sepa***box": a web search for the box's text, appended as it stands.
void searchTextBoxText(ActionInterpreter& self, const TagAction& action);
// "loadTXT2WEB***Sepa***box***Sepa***view": the box becomes editable, and the page's web view of
// that name, when there is one, loads the box's text as an address.
void sendTextBoxToWebView(ActionInterpreter& self, const TagAction& action);

// The query address a web search appends its text to.
extern const char* const kSearchAddress;

} // namespace TextCommands
} // namespace korvane
