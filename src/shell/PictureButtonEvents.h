#pragma once

namespace korvane {

class MainWindow;
class PageObjectEvents;

// The main window's handlers of the page's tiles (metrodes1) and three-picture buttons
// (imageover). A tile's click runs the click part of its Tag after the click sound, and the
// pointer coming over it runs its hover part after that sound, on every entry. A three-picture
// button's click runs its whole Tag after the click sound, unless the label of its index pins
// the window, and copies its tooltip for the About window; moves over it play the hover sound
// once per hover. Made once by the main window, which it serves for its whole life.
class PictureButtonEvents {
  public:
    PictureButtonEvents(MainWindow& window, PageObjectEvents& shared);
    ~PictureButtonEvents();
    PictureButtonEvents(const PictureButtonEvents&) = delete;
    PictureButtonEvents& operator=(const PictureButtonEvents&) = delete;

    void onTileClick(int index);
    void onTileMouseEnter(int index);
    void onThreePictureButtonClick(int index);
    void onThreePictureButtonMouseMove(int index);

  private:
    MainWindow& m_window;
    PageObjectEvents& m_shared;
};

} // namespace korvane
