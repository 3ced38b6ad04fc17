#pragma once

#include "toolkit/ActionRunner.h"

#include <QString>
#include <QStringList>

namespace korvane::TagScript {

// The actions of a script in order, empty pieces included; none for an empty script. The
// toolkit's runner holds the one rule for the separator, which the loader and the shell share.
inline QStringList actions(const QString& script) {
    return ActionRunner::scriptActions(script);
}

} // namespace korvane::TagScript
