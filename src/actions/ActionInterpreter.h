#pragma once

#include "actions/TagAction.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class ActionHost;
class PageSurface;
class RegistryFunctions;

// Runs one action of the action language on the main window: removes the pin markers, expands
// the first variable reference, tests the condition after "***IF***", and runs the command its
// first field names, looked up in the command table. Nothing fails outward: a step that cannot
// be done is skipped, an unknown command word does nothing. The commands reach the main window
// through its shared state and the host interface, never through the shell.
//
// The interpreter keeps nothing between actions but the registry object that registry
// conditions and commands share; it may be re-entered by an action that builds a page or waits
// in a modal box.
class ActionInterpreter {
  public:
    using Handler = void (*)(ActionInterpreter&, const TagAction&);
    struct Command {
        QString keyword;
        Handler handler; // null for commands whose controls or windows this build lacks
    };

    explicit ActionInterpreter(ActionHost& host);
    ~ActionInterpreter();
    ActionInterpreter(const ActionInterpreter&) = delete;
    ActionInterpreter& operator=(const ActionInterpreter&) = delete;

    // Runs one action (never a whole script). On return actionText holds the prepared text:
    // without its condition when the condition held, whole when it failed.
    void runAction(QString& actionText);

    // The command words in the order they are compared.
    static const std::vector<Command>& commandTable();

    // The element index of an object of the current page (see PageObjectLookup).
    std::optional<int> findPageObject(QStringView typeCode, QStringView name);

    // The main window's shared state, and the host for what lies beyond it.
    PageSurface& window() { return m_window; }
    ActionHost& host() { return m_host; }
    // The registry object, made on first use and kept while the window lives.
    RegistryFunctions& registry();
    bool hasRegistry() const { return m_registry != nullptr; }

  private:
    ActionHost& m_host;
    PageSurface& m_window;
    std::unique_ptr<RegistryFunctions> m_registry;
};

} // namespace korvane
