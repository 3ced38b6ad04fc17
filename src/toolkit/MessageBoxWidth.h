#pragma once

#include <QString>

class QMessageBox;

namespace korvane {

// A message box as wide as its whole caption. The box sizes itself to its text and buttons, and
// a window manager that draws the caption in the frame cuts a longer caption short ("Cop...eted"
// for "Copy Completed"): the box is widened so that the caption, the frame's window icon and
// its buttons all fit.
class MessageBoxWidth {
  public:
    // Call once the box has its caption.
    static void fitCaption(QMessageBox& box);
    // The least width in pixels at which a caption shows whole in a window frame.
    static int captionWidth(const QString& caption);
};

} // namespace korvane
