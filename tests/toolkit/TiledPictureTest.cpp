/*
 * Covers a 50 x 40 form with a small generated picture in two ways, by a single fill and by a loop
 * of separate drawings, and compares the grabbed images.
 */
#include "graphics/Picture.h"
#include "toolkit/Form.h"
#include "toolkit/Twips.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;

namespace {

Picture tilePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The colour differs at each pixel, so a shifted or mirrored tile shows. The largest tile, 7 x
    // 5, reaches 40 * 6 = 240 and 60 * 4 = 240, still within a byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 * x, 60 * y, 200));
    return Picture::fromBitmap(image);
}

} // namespace

// One pattern fill shows exactly what a drawing of the picture at every multiple of its size
// shows.
TEST(TiledPicture, PatternFillMatchesOneDrawingPerTile) {
    for (const QSize tile : {QSize(1, 1), QSize(3, 2), QSize(7, 5)}) {
        SCOPED_TRACE(tile.width());
        const Picture picture = tilePicture(tile.width(), tile.height());
        Form filled;
        filled.resize(50, 40);
        ASSERT_TRUE(filled.tilePicture(picture));
        Form drawn;
        drawn.resize(50, 40);
        // Widths 3 and 7 do not divide 50: their last columns start at 48 and 49 and are cut at
        // the form's edge, which the fill must match.
        for (int x = 0; x < 50; x += tile.width())
            for (int y = 0; y < 40; y += tile.height())
                drawn.PaintPicture(picture, float(Twips::fromPixels(x)),
                                   float(Twips::fromPixels(y)));
        EXPECT_EQ(filled.grab().toImage(), drawn.grab().toImage());
    }
}
