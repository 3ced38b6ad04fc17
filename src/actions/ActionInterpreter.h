#pragma once

#include "actions/TagAction.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class PageWindow;
class RegistryFunctions;

// Runs one action of the action language on the main window (the window's ExecuteTag): removes
// the pin markers, expands the first variable reference, tests the condition after "***IF***",
// and runs the command its first field names, looked up in the command table. Nothing fails
// outward: a step that cannot be done is skipped, an unknown command word does nothing.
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

    // How the program ends, which the shell decides. Without a hook the main window is only
    // hidden and the process ends at once.
    struct ShellHooks {
        std::function<void()> showClosingWindow; // the closing window, which ends the program
        std::function<void()> endAtOnce;         // ends the program without closing windows
    };

    explicit ActionInterpreter(PageWindow& window);
    ~ActionInterpreter();
    ActionInterpreter(const ActionInterpreter&) = delete;
    ActionInterpreter& operator=(const ActionInterpreter&) = delete;

    // Runs one action (never a whole script). On return StringToExe holds the prepared text:
    // without its condition when the condition held, whole when it failed.
    void ExecuteTag(QString& StringToExe);

    // The 72 command words in the order they are compared.
    static const std::vector<Command>& commandTable();

    // The element index of an object of the current page (see PageObjectLookup).
    std::optional<int> FindPageObject(QStringView typeCode, QStringView name);

    PageWindow& window() { return m_window; }
    // The registry object, made on first use and kept while the window lives.
    RegistryFunctions& registry();
    bool hasRegistry() const { return m_registry != nullptr; }
    ShellHooks& shell() { return m_shell; }

  private:
    PageWindow& m_window;
    std::unique_ptr<RegistryFunctions> m_registry;
    ShellHooks m_shell;
};

} // namespace korvane
