#pragma once

#include <QImage>

namespace korvane {

// Stretches a picture across a strip of another one when only its width changes: the w x h
// area at the source's top-left corner is drawn into (x, y, cx, h) of the target, each target
// pixel a blend of the two source pixels nearest to it along its row, as a smoothed painter
// draws it. The blend pattern of the columns is worked out once and used for every row, which
// costs a small part of what the painter's general transform does. The rows go by the widest
// instructions the processor has, each path with the same pixels.
class RowStretch {
  public:
    enum class Path { Sse2, Avx2, Avx512 };
    // False, drawing nothing, when this case is not one it serves (heights that differ, a
    // source smaller than w x h, pictures not in premultiplied 32-bit format, widths above
    // 2^20 pixels): the caller then
    // draws it the general way. Parts of the strip outside the target are left out.
    static bool draw(QImage& target, int x, int y, int cx, int h, const QImage& source, int w);

    // The path the rows take: the widest this processor offers, or narrower if a test asks.
    static Path path();
    static void setWidestPathForTesting(Path widest);
};

} // namespace korvane
