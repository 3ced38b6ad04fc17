/*
 * Translates Qt's flag sets into bit sums, testing each flag separately.
 */
#include "toolkit/MouseArguments.h"

namespace korvane {

// Left and middle together give 1 + 4 = 5; other buttons add nothing.
int MouseArguments::button(Qt::MouseButtons buttons) {
    int result = 0;
    if (buttons & Qt::LeftButton) result |= 1;
    if (buttons & Qt::RightButton) result |= 2;
    if (buttons & Qt::MiddleButton) result |= 4;
    return result;
}

// Ctrl with Alt gives 2 + 4 = 6.
int MouseArguments::shift(Qt::KeyboardModifiers modifiers) {
    int result = 0;
    if (modifiers & Qt::ShiftModifier) result |= 1;
    if (modifiers & Qt::ControlModifier) result |= 2;
    if (modifiers & Qt::AltModifier) result |= 4;
    return result;
}

} // namespace korvane
