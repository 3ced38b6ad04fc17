#pragma once

namespace korvane {

class PageSurface;

// What the action commands need from the main window beyond its shared state: the shell's
// windows and the way the program ends. The shell's main window implements it; the actions
// know nothing else of the shell or the page loader. A page is built by writing the surface's
// page number, whose change handler the shell attaches.
class ActionHost {
  public:
    // The window the actions work on.
    virtual PageSurface& surface() = 0;
    // Shows the About window without modality.
    virtual void showAboutWindow() = 0;
    // Whether the backdrop window is in use, and hiding it.
    virtual bool backdropWindowInUse() const = 0;
    virtual void hideBackdropWindow() = 0;
    // The closing sequence of the close box: the exit window, which ends the program.
    virtual void showExitWindow() = 0;
    // Ends the program at once, without closing windows.
    virtual void endProgram() = 0;

  protected:
    ~ActionHost() = default;
};

} // namespace korvane
