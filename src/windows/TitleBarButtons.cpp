/*
 * Places the buttons from the right edge inwards. Close and maximise, when shown, move `right` to
 * their own left edge, from which the next button is measured, so a hidden one leaves no hole.
 */
#include "windows/TitleBarButtons.h"

#include "windows/TitleBarButtonFaces.h"

namespace korvane {

TitleBarButtons TitleBarButtons::layout(const TitleBarLook& look, QSize bar) {
    const QSize face = TitleBarButtonFaces::size(look.IconStyle);
    int gap = 3;
    int drop = 0;
    if (look.Style == 13) {
        gap = face.width();
        drop = 2;
    } else if (look.Style == 14) {
        gap = 6;
        drop = 2;
    }
    // The vertical centre rounds half to even, as the bar's other halves do.
    const int twice = bar.height() - face.height();
    int top = twice / 2;
    // With 15 spare pixels 7.5 becomes 8, with 13 it becomes 6; a face 3 pixels taller than the
    // bar gives -2.
    if (twice % 2 != 0 && (top % 2 != 0)) top += (twice > 0 ? 1 : -1);
    top += drop;
    TitleBarButtons buttons;
    int right = bar.width();
    if (look.ShowClose) {
        buttons.close = QRect(QPoint(right - face.width() - 3 - gap, top), face);
        right = buttons.close.left();
        // The style's wider gap is for the right edge; without a close button, maximise takes it.
        gap = 3;
    }
    if (look.ShowMaximized) {
        buttons.maximise = QRect(QPoint(right - face.width() - 3 - gap, top), face);
        right = buttons.maximise.left();
    }
    if (look.ShowMinimized) buttons.minimise = QRect(QPoint(right - face.width() - 6, top), face);
    return buttons;
}

} // namespace korvane
