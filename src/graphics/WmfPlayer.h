#pragma once

#include <QByteArrayView>
#include <QRectF>

#include <optional>

namespace korvane {

class MetafileCanvas;

// Plays the records of a 16-bit metafile (with or without the placeable header that gives its
// frame) on a canvas. The records are read in one pass that always advances and stops at the
// end of the data, at the end record or at the first record whose size does not fit.
class WmfPlayer {
  public:
    // The picture's frame in its logical units and how many of them make an inch.
    struct Frame {
        QRectF logical;
        double unitsPerInch = 1440;
    };

    // Whether the data begins like a 16-bit metafile.
    static bool recognises(QByteArrayView data);
    // The frame: the placeable header's, else the first window the records set (one unit a
    // pixel); nothing when the data has neither.
    static std::optional<Frame> frame(QByteArrayView data);
    // Plays the records; the canvas maps the frame onto the device before the first record.
    static void play(QByteArrayView data, MetafileCanvas& canvas);
};

} // namespace korvane
