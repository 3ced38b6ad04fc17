#pragma once

#include <QElapsedTimer>
#include <QPointer>

namespace korvane {

class Form;

// Lets pending events run now and then while a page is built, so that a build of thousands of
// objects leaves the program answering: the window repaints, and a close request of the window
// manager is acted on at once. The window unloads, the exit begins, and the build stops at its
// next step instead of building a page nobody sees. The user's clicks and keys wait meanwhile
// and reach the finished page (DeferredInput).
class BuildYield {
  public:
    // How long a build runs between two turns of the events.
    static constexpr qint64 kIntervalMs = 100;

    explicit BuildYield(Form& window);
    BuildYield(const BuildYield&) = delete;
    BuildYield& operator=(const BuildYield&) = delete;

    // Lets pending events run once kIntervalMs have passed since the build began or last let
    // them run. False when the window has been closed during the build: the build stops.
    bool poll();
    // Whether the window was closed during the build, by events this yield let run or by
    // events a step of the build let run itself.
    bool windowClosed() const;

  private:
    QPointer<Form> m_window;
    bool m_wasLoaded;
    QElapsedTimer m_clock;
};

} // namespace korvane
