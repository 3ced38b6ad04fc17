#pragma once

#include "toolkit/DeferredInput.h"
#include "toolkit/Form.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

// Runs the page changes of the main window: the builds one at a time, and the actions that come
// after a navigation in its order.
//
// A navigation builds the page it asks for before the next action of its list runs, and that
// page's opening actions run before it too. A navigation made while a page is built (by the
// page's opening actions) does not build at once inside that build, which would nest one build in
// another for every page of a chain: the page asked for waits, the actions that follow it in
// whatever list is being run wait behind it (deferAction), and the build that asked gives way as
// soon as its opening actions are done (changeWaits). The change then builds the page asked for,
// runs the actions that waited behind it, and goes on so until nothing waits. However long the
// chain, the stack holds one build at a time, and the actions of every list run in their order,
// each after the pages its earlier navigations asked for.
//
// Between two steps of a change the window's events run: it repaints and answers the window
// manager's close, which ends the change, also one whose pages jump to each other for ever. The
// objects of the pages passed over are destroyed then, so a long chain keeps its memory and
// windows flat. The user's input waits for the whole change and reaches the page it ends on,
// as during a build; so does the window's state between the build that asked and the build
// asked for, so that the state of a page passed over never reaches the window manager.
class PageChanges {
  public:
    // `runAction` runs one action of the language, on the page shown when it runs.
    PageChanges(Form& window, std::function<void(QString&)> runAction);
    ~PageChanges();
    PageChanges(const PageChanges&) = delete;
    PageChanges& operator=(const PageChanges&) = delete;

    // Runs the build now, with everything it leads to, or, during a change, as the change's next
    // step.
    void run(std::function<void()> build);
    // A change is under way.
    bool building() const { return m_changing; }
    // A navigation asked for during the change waits to be built.
    bool changeWaits() const { return bool(m_pending); }
    // While a navigation waits, an action of any list waits behind it: it runs once the page
    // asked for is built and its opening actions ran.
    void deferAction(const QString& action) { m_pendingAfter << action; }
    // The build that runs the change has taken its own holds: the change's hold of the window's
    // state ends.
    void buildBegun() { m_stateHeld.reset(); }

  private:
    // Runs one step one event level deeper than the change: what the step hands to a deferred
    // delete (the objects of the page it clears) is destroyed at the change's next turn of the
    // events, while the objects cleared by the change's first build, whose event may have asked
    // for the change, wait until every event on the stack has returned.
    void runDeeper(const std::function<void()>& step);
    // Whether anything of the change is left to do.
    bool stepsLeft() const;
    void nextStep();
    void endChange();

    QPointer<Form> m_window;
    std::function<void(QString&)> m_runAction;
    // Receives the events that run the steps of a change.
    std::unique_ptr<QObject> m_stepper;
    bool m_changing = false;
    // The build of the navigation that waits, and the actions that came behind it.
    std::function<void()> m_pending;
    QStringList m_pendingAfter;
    // Actions that wait for pages built before them, the innermost list last: each list runs
    // after the page its navigation asked for, and before the lists of earlier pages.
    std::vector<QStringList> m_waitingLists;
    std::optional<DeferredInput::Scope> m_inputHeld;
    std::unique_ptr<Form::StateHold> m_stateHeld;
};

} // namespace korvane
