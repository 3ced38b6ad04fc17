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

    void Label1_Click(int Index);
    void Label1_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void pic_Click(int Index);
    void pic_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void o_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void o_MouseUp(int Index, int Button, int Shift, float X, float Y);

  private:
    void runDirectly(const QString& script);
    void hoverSound();
    bool pinTestPasses(int Index) const;
    void showHoverPicture(int Index, const QString& suffix);
    void showStatus(const QString& tip);
    void copyTooltip(const Control* object);

    MainWindow& m_window;
};

} // namespace korvane
