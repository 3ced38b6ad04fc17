#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that write the registry, each one call of the shared registry object with the
// parts of its argument (separated by "**qk**"). When a part the call needs is missing, or the
// number of "CDWORD" does not convert, nothing is written.
namespace RegistryCommands {

void createKey(ActionInterpreter& self, const TagAction& action);      // path
void deleteKey(ActionInterpreter& self, const TagAction& action);      // path
void setStringValue(ActionInterpreter& self, const TagAction& action); // path, value name, text
// The value name; the value names this runtime's executable under the current user's Run key.
void runAtStartup(ActionInterpreter& self, const TagAction& action);
// Path, value name, number: a signed 32-bit whole number, fractions rounded half to even.
void setDWordValue(ActionInterpreter& self, const TagAction& action);
void deleteValue(ActionInterpreter& self, const TagAction& action); // path, value name

} // namespace RegistryCommands
} // namespace korvane
