#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

namespace korvane {

class Control;

// Destroys many unloaded controls with one deferred deletion: it holds them and destroys them
// when its own deferred deletion runs, under the same rule as each control's own would (never
// inside the event that asked for it, nor in the events a nested loop runs meanwhile). A page
// change unloads hundreds of controls at once, and each deferred deletion posted on its own wakes
// the event loop with a system call.
class DeferredDisposal : public QObject {
  public:
    // Takes the controls that began their unload (Control::beginUnload) in the current event and
    // schedules their destruction; nothing is scheduled for none.
    static void dispose(std::vector<Control*> controls);
    ~DeferredDisposal() override;

  private:
    DeferredDisposal() = default;

    std::vector<QPointer<Control>> m_controls;
};

} // namespace korvane
