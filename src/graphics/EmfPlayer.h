#pragma once

#include <QByteArrayView>
#include <QRectF>

#include <optional>

namespace korvane {

class MetafileCanvas;

// Plays the records of an enhanced metafile on a canvas: the drawing records of the common
// kinds (lines, polygons and curves in 32-bit and 16-bit points, rectangles, ellipses, arcs,
// paths, text, bitmaps), pens, brushes and fonts, the mapping modes and the world transform.
// Records of other kinds (clipping, palettes, comments) are passed over. The records are read in
// one pass that always advances and stops at the end of the data, at the end record or at the
// first record whose size does not fit.
class EmfPlayer {
  public:
    struct Header {
        QRectF frameMillimetres; // the picture's frame
        QRectF boundsDevice;     // what the records draw, in device units
        double deviceUnitsPerMmX = 96 / 25.4;
        double deviceUnitsPerMmY = 96 / 25.4;
        int handles = 0;
    };

    static bool recognises(QByteArrayView data);
    static std::optional<Header> header(QByteArrayView data);
    // Plays the records; the canvas holds the mapping of the device onto the picture.
    static void play(QByteArrayView data, MetafileCanvas& canvas);
};

} // namespace korvane
