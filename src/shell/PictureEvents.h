#pragma once

#include <QString>

namespace korvane {

class AlphaPicture;
class MainWindow;
class PageObjectEvents;

// The main window's handlers of its alpha pictures (aap), animated GIFs (gif) and alpha shapes
// (Shaper1): their click and hover actions and sounds, and the looks of picture buttons under
// the mouse: image mode 1 lightens the picture while hovered and shifts and darkens it while the
// left button is down; image mode 5 shows the "over.png" and "down.png" pictures of the
// element's picture pack. Made once by the main window, which it serves for its whole life.
class PictureEvents {
  public:
    // Attaches the handlers to the window's control arrays.
    PictureEvents(MainWindow& window, PageObjectEvents& shared);
    ~PictureEvents();
    PictureEvents(const PictureEvents&) = delete;
    PictureEvents& operator=(const PictureEvents&) = delete;

    void onAlphaPictureClick(int index);
    void onAlphaPictureMouseDown(int index, int button);
    void onAlphaPictureMouseUp(int index, int button);
    void onAlphaPictureMouseEnter(int index);
    void onAlphaPictureMouseExit(int index);
    void onGifMouseUp(int index);
    void onShapeClick(int index);
    void onShapeMouseMove(int index);

  private:
    // Loads a picture of the element's pack; the copies stay unless deleteCopies.
    void loadPackPicture(AlphaPicture& picture, int index, const QString& name, bool deleteCopies);

    MainWindow& m_window;
    PageObjectEvents& m_shared;
};

} // namespace korvane
