#pragma once

namespace korvane {

class MainWindow;
class PageObjectEvents;

// The main window's handlers of the page's push buttons (Command1) and candy buttons (Macbt): a
// click runs the click part of the button's Tag after the click sound; the pointer coming over a
// button runs its hover part once per hover, the hover flag of its kind being cleared when the
// pointer leaves a button of that kind; moves over a push button show its hover picture and its
// tooltip in the status line. Made once by the main window, which it serves for its whole life.
class ButtonEvents {
  public:
    // Attaches the handlers to the window's button arrays; shared gives the steps and the hover
    // state every kind of page object uses.
    ButtonEvents(MainWindow& window, PageObjectEvents& shared);
    ~ButtonEvents();
    ButtonEvents(const ButtonEvents&) = delete;
    ButtonEvents& operator=(const ButtonEvents&) = delete;

    void onPushButtonClick(int index);
    void onPushButtonMouseEnter(int index);
    void onPushButtonMouseLeave(int index);
    void onPushButtonMouseMove(int index);
    void onCandyButtonClick(int index);
    void onCandyButtonMouseEnter(int index);
    void onCandyButtonMouseLeave(int index);
    void onCandyButtonMouseMove(int index);

  private:
    MainWindow& m_window;
    PageObjectEvents& m_shared;
};

} // namespace korvane
