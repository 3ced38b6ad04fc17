#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that steer the page's slide shows and galleries and open the picture windows.
// Files and folders are relative to the application folder and joined to it as they stand.
namespace PresentationCommands {

// "loadsld", name, then "Back", "Next", "Stop", "Play" (exact case) or a folder.
void steerSlideShow(ActionInterpreter& self, const TagAction& action);
// "loadthumb", name, folder: the gallery lists the folder (without one, its current folder).
void pointGallery(ActionInterpreter& self, const TagAction& action);
// "pic", file: the picture window, sized to the picture.
void showPicture(ActionInterpreter& self, const TagAction& action);
// "picviw", file: the picture viewer.
void showPictureViewer(ActionInterpreter& self, const TagAction& action);
// "sld", folder: the slide-show window, which silences the background music while it plays.
void openSlideShowWindow(ActionInterpreter& self, const TagAction& action);

} // namespace PresentationCommands
} // namespace korvane
