#pragma once

#include <QImage>

namespace korvane {

// Stretches a picture across a strip of another one when only its width changes: the w x h
// area at the source's top-left corner is drawn into (x, y, cx, h) of the target, each target
// pixel a blend of the two source pixels nearest to it along its row, as a smoothed painter
// draws it. The blend pattern of the columns is worked out once and used for every row, which
// costs a small part of what the painter's general transform does; rows go eight pixels at a
// time with AVX2 where the processor has it, four at a time otherwise, with the same pixels.
class RowStretch {
  public:
    // False, drawing nothing, when this case is not one it serves (heights that differ, a
    // source smaller than w x h, pictures not in premultiplied 32-bit format): the caller then
    // draws it the general way. Parts of the strip outside the target are left out.
    static bool draw(QImage& target, int x, int y, int cx, int h, const QImage& source, int w);
};

} // namespace korvane
