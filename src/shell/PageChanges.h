#pragma once

#include "toolkit/DeferredInput.h"
#include "toolkit/Form.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace korvane {

// Runs the page builds of the main window one at a time. A page's opening actions may go to
// another page whose own actions come straight back: a change asked for while a build runs
// waits until that build has ended and then runs from the event loop, so builds never nest, the
// stack never grows with them and the window keeps answering (and can be closed) whatever the
// project's actions do. Of several changes asked for during one build, the last one runs.
//
// The page asked for takes the place of the page whose build asked for it: that build ends
// after its opening actions (changeWaits), and until the next build begins the user's input and
// the window's state stay held as during a build, so the input reaches the page asked for and
// the state of the page passed over never reaches the window manager.
class PageChanges {
  public:
    explicit PageChanges(Form& window) : m_window(&window) {}

    // Runs the build now, or after the build in progress.
    void run(std::function<void()> build);
    bool building() const { return m_building; }
    // A change was asked for during the build in progress and will run after it.
    bool changeWaits() const { return bool(m_pending); }
    // The build that runs the change has taken its own holds: the change's holds end.
    void buildBegun() { m_held.reset(); }

  private:
    // What stays held from the build that asked for a change until the build that runs it.
    struct Held {
        explicit Held(Form& window) : state(window) {}
        DeferredInput::Scope input;
        Form::StateHold state;
    };

    QPointer<Form> m_window;
    bool m_building = false;
    std::function<void()> m_pending;
    std::unique_ptr<Held> m_held;
};

} // namespace korvane
