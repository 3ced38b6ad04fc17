#pragma once

#include "windows/TitleBarButtons.h"
#include "windows/TitleBarLook.h"

#include <QImage>
#include <QSize>

#include <cstdint>

namespace korvane {

// Draws a title bar's picture: the background by style (one-pixel rows from two vertical
// gradients, and a frame gradient for style 14), the caption plate, the picture at the left, the
// caption with its extrusion and outline, the one-pixel frame, and the window buttons on top.
// Lines leave out their end point, so a line from x to x - 1 sets exactly one pixel.
class TitleBarPainter {
  public:
    // The whole bar at `size`; an empty size gives an empty image. In the centring picture modes
    // the centred position is written back into the look's PicturePosX and PicturePosY.
    static QImage paint(TitleBarLook& look, QSize size, const TitleBarButtons& buttons,
                        int hoverButton = -1);
    // Only the background of the style, drawn over `image` (already cleared to the back colour).
    static void paintBackground(QImage& image, const TitleBarLook& look,
                                const TitleBarButtons& buttons);
    // The band height the gradients run over: the bar's height rounded, halved for style 14,
    // and 25 for a bar lower than one pixel, so that no step divides by zero.
    static int bandHeight(const TitleBarLook& look, double barHeight);
};

} // namespace korvane
