#include "toolkit/ActionRunner.h"

#include "core/TextSearch.h"

namespace korvane {

ActionRunner::~ActionRunner() = default;

void ActionRunner::runScript(ActionRunner* runner, const QString& script) {
    if (runner == nullptr) return;
    // The pieces are split before the first one runs: an action that changes the page may
    // unload the caller, and the remaining pieces still run.
    const QStringList pieces = scriptActions(script);
    for (const QString& piece : pieces)
        runner->runAction(piece);
}

QStringList ActionRunner::scriptActions(const QString& script) {
    if (script.isEmpty()) return {};
    return TextSearch::split(script, kActionSeparator);
}

} // namespace korvane
