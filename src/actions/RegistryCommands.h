#pragma once

namespace korvane {

class ActionInterpreter;
class TagAction;

// The commands that write the registry, each one call of the shared registry object with the
// parts of its argument (separated by "**qk**"). When a part the call needs is missing, or the
// number of "CDWORD" does not convert, nothing is written.
namespace RegistryCommands {

void CKEY(ActionInterpreter& self, const TagAction& action);   // path
void DKEY(ActionInterpreter& self, const TagAction& action);   // path
void CVALUE(ActionInterpreter& self, const TagAction& action); // path, value name, text
// The value name; the value names this runtime's executable under the current user's Run key.
void runatstartup(ActionInterpreter& self, const TagAction& action);
// Path, value name, number: a signed 32-bit whole number, fractions rounded half to even.
void CDWORD(ActionInterpreter& self, const TagAction& action);
void DVALUE(ActionInterpreter& self, const TagAction& action); // path, value name

} // namespace RegistryCommands
} // namespace korvane
