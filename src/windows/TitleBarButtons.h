#pragma once

#include "windows/TitleBarLook.h"

#include <QRect>
#include <QSize>

namespace korvane {

// Where a title bar's window buttons stand: right to left close, maximise, minimise, 6 pixels
// apart and centred in the bar's height. The rightmost shown button keeps 6 pixels to the right
// edge (9 in style 14, 3 + the close button's width in style 13, where a grip lies beside it),
// and styles 13 and 14 drop the buttons 2 pixels below the centre. A hidden button has an empty
// rectangle, so it is never hit.
struct TitleBarButtons {
    QRect minimise, maximise, close;

    static TitleBarButtons layout(const TitleBarLook& look, QSize bar);
};

} // namespace korvane
