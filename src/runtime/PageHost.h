#pragma once

#include <QString>

namespace korvane {

class PageSurface;

// What the page loader needs from the main window beyond its shared state: running the page's
// actions and showing the backdrop window that some window states ask for. The shell's main
// window implements it; the loader knows nothing else of the shell or the actions.
class PageHost {
  public:
    // The window the pages are built on.
    virtual PageSurface& surface() = 0;
    // Runs one action of the action language; the action may build another page before it
    // returns. On return the text holds the action as prepared for its run.
    virtual void runAction(QString& action) = 0;
    // The backdrop steps of window-state codes "5" and "6": the backdrop shown full screen
    // behind the main window, marked in use and titled with the main window's caption.
    virtual void showBackdropWindow() = 0;
    // The page's opening actions asked for another page, which is built next in its place.
    virtual bool pageChangeWaits() const = 0;
    // A build has begun: it holds the user's input and the window's state from here on.
    virtual void pageBuildBegun() = 0;

  protected:
    ~PageHost() = default;
};

} // namespace korvane
