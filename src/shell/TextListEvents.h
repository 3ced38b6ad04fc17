#pragma once

#include <cstdint>

namespace korvane {

class MainWindow;

// The main window's handlers of its text and list objects: Enter in a text box that expects a
// text, clicks on link and gradient labels, and double clicks in file lists. Made once by the
// main window, which it serves for its whole life.
class TextListEvents {
  public:
    // Attaches the handlers to the window's arrays.
    explicit TextListEvents(MainWindow& window);
    ~TextListEvents();
    TextListEvents(const TextListEvents&) = delete;
    TextListEvents& operator=(const TextListEvents&) = delete;

    // Enter (13) with the box's expected text typed, in any letter case, runs the box's actions
    // through the pending actions; other keys, other texts and boxes expecting nothing do nothing.
    void onTextBoxKeyDown(int index, int16_t keyCode, int16_t shift);
    // A link with actions plays "enter" and runs them through the pending actions.
    void onLinkClick(int index);
    // A gradient label always plays "enter", then runs its whole Tag.
    void onGradientLabelClick(int index);
    // Opens file ListIndex - 1 of the hidden file list with the desktop's opener.
    void onFileIconsDblClick(int index);

  private:
    MainWindow& m_window;
};

} // namespace korvane
