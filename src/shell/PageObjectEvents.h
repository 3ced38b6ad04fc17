#pragma once

#include <QString>

namespace korvane {

class Control;
class MainWindow;

// The main window's handlers of the events its page objects raise: which part of an object's
// Tag a click or a hover runs, the click and hover sounds, the once-per-hover flags, the hover
// picture, the status line and the tooltip copy for the About window. Built for labels
// (Label1), pictures (pic) and option buttons (o); the other kinds' handlers come with their
// controls. Made once by the main window, which it serves for its whole life.
class PageObjectEvents {
  public:
    // Attaches the handlers to the window's control arrays.
    explicit PageObjectEvents(MainWindow& window);
    ~PageObjectEvents();
    PageObjectEvents(const PageObjectEvents&) = delete;
    PageObjectEvents& operator=(const PageObjectEvents&) = delete;

    void onLabelClick(int index);
    void onLabelMouseMove(int index, int button, int shift, float x, float y);
    void onPictureClick(int index);
    void onPictureMouseMove(int index, int button, int shift, float x, float y);
    void onOptionMouseDown(int index, int button, int shift, float x, float y);
    void onOptionMouseUp(int index, int button, int shift, float x, float y);

    // The pointer over the window's background: the hover ends, so its flags, the hover picture
    // and the status line are cleared; a left button held down drags the window unless the
    // project draws its own title bar.
    void onWindowMouseMove(int button);

    // The hover state kept for the whole window: the hover sound has played, and the hover
    // actions of a label, a push button and a candy button have run for the current hover.
    bool hoverSoundPlayed = false;
    bool labelHoverDone = false;
    bool buttonHoverDone = false;
    bool candyHoverDone = false;

    // The steps the handlers of every kind share: run a script's actions one by one, the hover
    // sound once per hover, the hover picture <page>P<index><suffix>.pic of the data folder, the
    // status line, and the tooltip copied to the About window.
    void runDirectly(const QString& script);
    void hoverSound();
    void showHoverPicture(int index, const QString& suffix);
    void showStatus(const QString& tip);
    void copyTooltip(const Control* object);
    // Whether the label of the object's index does not pin the window.
    bool pinTestPasses(int index) const;

  private:
    MainWindow& m_window;
};

} // namespace korvane
