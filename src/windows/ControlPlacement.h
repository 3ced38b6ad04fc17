#pragma once

#include "toolkit/Control.h"
#include "toolkit/Twips.h"

#include <QRect>

namespace korvane {

// Places a control of a window at a rectangle given in pixels. A control keeps its place and
// size in twips and lays its widget out from them whenever it resizes itself, so a place given
// to the widget alone is lost at the control's first resize (a push button then lands at the
// window's top left with its smallest size).
inline void placeControl(Control& control, const QRect& pixels) {
    control.Move(float(Twips::fromPixels(pixels.x())), float(Twips::fromPixels(pixels.y())),
                 float(Twips::fromPixels(pixels.width())),
                 float(Twips::fromPixels(pixels.height())));
}

} // namespace korvane
