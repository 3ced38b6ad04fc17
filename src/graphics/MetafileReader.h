#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace korvane {

class RasterImage;

// Metafile pictures (the 16-bit kind, with or without its placeable header, and the enhanced
// kind) drawn into pixels by the engine's own record players. A metafile is outside input: it
// is refused above kMaxInputBytes, drawn at most kMaxSide pixels a side, and its drawing stops
// once it has cost a fixed number of pixels for the picture's size, so no metafile hangs the
// program.
class MetafileReader {
  public:
    static constexpr qsizetype kMaxInputBytes = 16 * 1024 * 1024;
    static constexpr int kMaxSide = 4096;

    // Whether the data begins like a metafile of either kind.
    static bool recognises(QByteArrayView data);
    // The picture's own size in pixels at 96 dots an inch, made to fit kMaxSide; an empty size
    // when the data is not a metafile with a frame.
    static QSize naturalSize(QByteArrayView data);
    // Draws the picture at the given size (its own size when the size is empty) on a
    // transparent background; a null image when the data is not a metafile.
    static QImage render(QByteArrayView data, QSize size = QSize());
    // Draws the picture into image (with alpha, image type 10) at the size given, or at its
    // own size when the size is empty, never larger than the screen (shownBound), and keeps
    // the data as the image's metafile source; False, with image untouched, when the data is
    // not a metafile.
    static bool load(QByteArrayView data, RasterImage& image, QSize size = QSize());
    // The largest picture a metafile is drawn at: the primary screen's size (kMaxSide a side
    // without a screen). A control larger than the screen shows the picture scaled up.
    static QSize shownBound();
    // The size to draw a metafile at to show it at `shown`: that size, made to fit
    // shownBound() with its proportions kept.
    static QSize drawingSize(QSize shown);
};

} // namespace korvane
