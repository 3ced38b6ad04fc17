/*
 * Lifts a hold on updates just for the grab, restoring only a hold it found.
 */
#include "toolkit/WindowPicture.h"

#include <QWidget>

namespace korvane {

QPixmap WindowPicture::asDrawn(QWidget& window) {
    const bool held = !window.updatesEnabled();
    if (held) window.setUpdatesEnabled(true);
    QPixmap picture = window.grab();
    if (held) window.setUpdatesEnabled(false);
    return picture;
}

} // namespace korvane
