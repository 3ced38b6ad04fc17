#pragma once

#include "graphics/Picture.h"

#include <QImage>
#include <QRect>

namespace korvane {

// The twips arguments of PaintPicture turned into the picture's pixels and the pixel
// rectangles to copy from and to. Zero sizes mean the picture's own size.
struct PaintPictureArguments {
    PaintPictureArguments(const Picture& picture, float x, float y, float width, float height,
                          float sourceX, float sourceY, float sourceWidth, float sourceHeight);

    QImage image;
    QRect target;
    QRect source;
};

} // namespace korvane
