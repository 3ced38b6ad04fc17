#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands of the page movie ("mb"), the background music ("bac"), the movie window, the
// media chooser, and the page's media-player, web and PDF objects. A file argument is relative
// to the program folder and never leaves it.
namespace MediaCommands {

void movieInWindow(ActionInterpreter& self, const TagAction& action);  // "mov"
void movieMaximised(ActionInterpreter& self, const TagAction& action); // "max"
void movieOnPage(ActionInterpreter& self, const TagAction& action);    // "movon"
void playMovie(ActionInterpreter& self, const TagAction& action);      // "play"
void stopMovie(ActionInterpreter& self, const TagAction& action);      // "stop"
void pauseMovie(ActionInterpreter& self, const TagAction& action);     // "puse"
// "full", and "loadyoutube": this system has no Flash player, so no Flash movie is ever
// placed for the command to find.
void nothing(ActionInterpreter& self, const TagAction& action);
void louder(ActionInterpreter& self, const TagAction& action);      // "inc"
void quieter(ActionInterpreter& self, const TagAction& action);     // "dec"
void seekBack(ActionInterpreter& self, const TagAction& action);    // "bac"
void seekForward(ActionInterpreter& self, const TagAction& action); // "forw"
void stopMusic(ActionInterpreter& self, const TagAction& action);   // "sunstop"
void playMusic(ActionInterpreter& self, const TagAction& action);   // "sunPlay"
void mediaPlayer(ActionInterpreter& self, const TagAction& action); // "loadwmp"
void webView(ActionInterpreter& self, const TagAction& action);     // "loadWEB"
void pdfDocument(ActionInterpreter& self, const TagAction& action); // "loadpdf"
void chooseMedia(ActionInterpreter& self, const TagAction& action); // "opmedf"

} // namespace MediaCommands
} // namespace korvane
