/*
 * Carries out the registry commands: each one takes field 1 of the action and makes at most one
 * call on the interpreter's registry object. Commands that need several values cut the field with
 * parts(), whose empty list tells them to stop without writing. Input that does not fit is dropped
 * silently, and the caller learns nothing of it.
 */
#include "actions/RegistryCommands.h"

#include "actions/ActionInterpreter.h"
#include "actions/TagAction.h"
#include "core/Conversions.h"
#include "runtime/PageSurface.h"
#include "services/LogOnStart.h"
#include "services/RegistryFunctions.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace korvane::RegistryCommands {

namespace {

// The argument's parts; empty when the action has no argument or fewer parts than needed.
QStringList parts(const TagAction& action, int needed) {
    const auto argument = action.field(1);
    if (!argument) return {};
    QStringList split = argument->split(QStringLiteral("**qk**"));
    // An empty list can stand for failure because a split always yields at least one part. Empty
    // parts are kept, so "K**qk****qk**x" passes as three parts with an empty value name; surplus
    // parts are ignored by the callers.
    if (split.size() < needed) return {};
    return split;
}

} // namespace

void createKey(ActionInterpreter& self, const TagAction& action) {
    if (const auto path = action.field(1)) self.registry().CreateKey(*path);
}

void deleteKey(ActionInterpreter& self, const TagAction& action) {
    if (const auto path = action.field(1)) self.registry().DeleteKey(*path);
}

void setStringValue(ActionInterpreter& self, const TagAction& action) {
    const QStringList p = parts(action, 3);
    if (!p.isEmpty()) self.registry().SetStringValue(p[0], p[1], p[2]);
}

void runAtStartup(ActionInterpreter& self, const TagAction& action) {
    const auto name = action.field(1);
    if (!name) return;
    // Only the file name comes from the running executable; the folder is the window's appFolder
    // text. The two are joined as they stand, so that text has to end with a path separator.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The Run value brings its autostart entry with it, from which the desktop starts programs
    // at log-on.
    self.registry().SetStringValue(LogOnStart::runKeyPath(), *name,
                                   self.window().appFolder.Text() + program);
}

void setDWordValue(ActionInterpreter& self, const TagAction& action) {
    const QStringList p = parts(action, 3);
    if (p.isEmpty()) return;
    // A failed conversion gives no value rather than 0, so a number already stored is not
    // overwritten.
    if (const auto number = conv::toLong(p[2])) self.registry().SetDWordValue(p[0], p[1], *number);
}

void deleteValue(ActionInterpreter& self, const TagAction& action) {
    const QStringList p = parts(action, 2);
    if (!p.isEmpty()) self.registry().DeleteKeyValue(p[0], p[1]);
}

} // namespace korvane::RegistryCommands
