#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that act on the alpha pictures of the page.
namespace PictureCommands {

// "loadaap***Sepa***name***Sepa***what": the picture of that name on the current page is shown
// ("Visible = True") or hidden ("Visible = False"), both compared exactly, or loads the picture
// file that any other text names (a pack reference or a file of the program folder). Without
// the name's object, or without the third field, nothing happens.
void loadAlphaPicture(ActionInterpreter& self, const TagAction& action);

} // namespace PictureCommands
} // namespace korvane
