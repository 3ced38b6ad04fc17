#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace korvane {

// Runs the page builds of the main window one at a time. A page's opening actions may go to
// another page whose own actions come straight back: a change asked for while a build runs
// waits until that build has ended and then runs from the event loop, so builds never nest, the
// stack never grows with them and the window keeps answering (and can be closed) whatever the
// project's actions do. Of several changes asked for during one build, the last one runs.
class PageChanges {
  public:
    explicit PageChanges(QObject* owner) : m_owner(owner) {}

    // Runs the build now, or after the build in progress.
    void run(std::function<void()> build);
    bool building() const { return m_building; }

  private:
    QPointer<QObject> m_owner;
    bool m_building = false;
    std::function<void()> m_pending;
};

} // namespace korvane
