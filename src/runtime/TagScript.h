#pragma once

#include <QString>
#include <QStringList>

namespace korvane::TagScript {

// The actions of a script are joined by this marker (exact case).
inline const QString kActionSeparator = QStringLiteral("***code***");

// The actions of a script in order, empty pieces included; none for an empty script, which has
// no actions rather than one empty action.
inline QStringList actions(const QString& script) {
    if (script.isEmpty()) return {};
    return script.split(kActionSeparator);
}

} // namespace korvane::TagScript
