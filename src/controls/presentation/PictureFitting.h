#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace korvane {

// Fits a picture into a box of a given size in pixels: the whole picture keeps its proportions,
// is centred, and is scaled smoothly; the margins left over keep a solid fill colour.
class PictureFitting {
  public:
    // Where a picture of the given size lands in the box. A picture wider than the box relative to
    // its height fills the width and is centred down, any other fills the height and is centred
    // across; sizes and offsets round to the nearest whole number, halves to even. An empty
    // picture or box gives an empty rectangle.
    static QRect fittedRect(QSize picture, QSize box);

    // A new picture of exactly the box's size: the fill colour (an OLE colour; a system colour
    // takes the system's current colour) with the picture drawn into fittedRect. A null picture
    // gives the fill alone; an empty box gives a null image.
    static QImage fit(const QImage& picture, QSize box, int32_t fillColour);
};

} // namespace korvane
