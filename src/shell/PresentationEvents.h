#pragma once

namespace korvane {

class MainWindow;
class PageObjectEvents;

// The main window's handlers of its counter timers (picture3) and thumbnail galleries (thumb):
// a timer that has counted to its target stops, reads zero again and runs its Tag's actions
// once; a press on a gallery shows the picked picture in the alpha picture of the page that the
// gallery's Tag names. Made once by the main window, which it serves for its whole life.
class PresentationEvents {
  public:
    // Attaches the handlers to the window's timers and galleries.
    PresentationEvents(MainWindow& window, PageObjectEvents& shared);
    ~PresentationEvents();
    PresentationEvents(const PresentationEvents&) = delete;
    PresentationEvents& operator=(const PresentationEvents&) = delete;

    void onCounterTimer(int index);
    void onGalleryMouseDown(int index);
    // The main window unloads: the picture window and the picture viewer, which show pictures of
    // the project, close with it instead of staying behind on the screen.
    static void closePictureWindows();

  private:
    MainWindow& m_window;
    PageObjectEvents& m_shared;
};

} // namespace korvane
