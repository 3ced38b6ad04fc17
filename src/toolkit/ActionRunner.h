#pragma once

#include <QString>
#include <QStringList>

namespace korvane {

// What the controls and windows that run actions themselves (combo lists, popup menus, slide
// shows, galleries) are given by the main window: one call runs one action string. They never
// reach the action interpreter in any other way, so they stay below it.
class ActionRunner {
  public:
    // The actions of a script are joined by this marker (exact case).
    static inline const QString kActionSeparator = QStringLiteral("***code***");

    virtual ~ActionRunner();
    // Runs one action; the interpreter may change the page before it returns.
    virtual void runAction(const QString& action) = 0;

    // Runs a script: its actions joined by "***code***" (exact case), each piece in order, empty
    // pieces included, one call per piece. An empty script runs nothing.
    static void runScript(ActionRunner* runner, const QString& script);
    // The actions of a script in order, empty pieces included; none for an empty script, which
    // has no actions rather than one empty action.
    static QStringList scriptActions(const QString& script);
};

} // namespace korvane
