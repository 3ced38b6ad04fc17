#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that reach outside the runtime: open an address or document, write an e-mail,
// run a program or a command line, register a component, copy files and download a file. Every
// effect goes through the platform services; programs start with an argument list, never
// through a shell.
namespace ProgramCommands {

// Opens the argument: an address with a scheme as it stands, a file of the presentation
// relative to its data folder or to its own folder.
void openAddress(ActionInterpreter& self, const TagAction& action);
// "mailto:" followed by the argument.
void writeMail(ActionInterpreter& self, const TagAction& action);
// Opens the argument as one file: a program starts with the runtime's own arguments, a document
// opens with the desktop's opener. The argument is a file name, never a command line.
void runCommand(ActionInterpreter& self, const TagAction& action);
// No component registry exists here: "Activex" reports the failed registration, "Activexno"
// (silent registration) says nothing.
void registerComponent(ActionInterpreter& self, const TagAction& action);
void registerComponentSilently(ActionInterpreter& self, const TagAction& action);
// source#**qk**#target#**qk**#skip#**qk**#open#**qk**#shortcut#**qk**#shortcut name
void copyFiles(ActionInterpreter& self, const TagAction& action);
// address#**qk**#folder#**qk**#open when done#**qk**#skip if present
void download(ActionInterpreter& self, const TagAction& action);
// program**qk**parameters**qk**after-run mode**qk**administrator flag, the program in one of
// three forms: a path of the presentation, a folder name "##fixed##" a path, or a pack member.
void runProgram(ActionInterpreter& self, const TagAction& action);

} // namespace ProgramCommands
} // namespace korvane
