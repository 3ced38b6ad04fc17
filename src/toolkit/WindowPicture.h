#pragma once

#include <QPixmap>

class QWidget;

namespace korvane {

// A picture of a window as it draws itself.
class WindowPicture {
  public:
    // The window drawn with its objects into a picture, also while its drawing is held (a page
    // being built under the old page's picture): Qt draws nothing of a widget whose updates are
    // off, so the picture of a held window came out black. The window is held again after.
    static QPixmap asDrawn(QWidget& window);
};

} // namespace korvane
