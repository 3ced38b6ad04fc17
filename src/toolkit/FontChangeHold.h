#pragma once

namespace korvane {

class Control;

// Holds a control's font changes for its lifetime: they reach the widget as one font when the
// last hold of the control ends (see Control::holdFontChanges).
class FontChangeHold {
  public:
    explicit FontChangeHold(Control& control);
    ~FontChangeHold();
    FontChangeHold(const FontChangeHold&) = delete;
    FontChangeHold& operator=(const FontChangeHold&) = delete;

  private:
    Control& m_control;
};

} // namespace korvane
