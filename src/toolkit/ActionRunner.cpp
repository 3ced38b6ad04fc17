#include "toolkit/ActionRunner.h"

#include <QStringList>

namespace korvane {

ActionRunner::~ActionRunner() = default;

void ActionRunner::runScript(ActionRunner* runner, const QString& script) {
    if (runner == nullptr || script.isEmpty()) return;
    // The pieces are split before the first one runs: an action that changes the page may
    // unload the caller, and the remaining pieces still run.
    const QStringList pieces = script.split(QStringLiteral("***code***"));
    for (const QString& piece : pieces)
        runner->runAction(piece);
}

} // namespace korvane
