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
    // Draws the picture at its own size into image (with alpha, image type 10); False, with
    // image untouched, when the data is not a metafile.
    static bool load(QByteArrayView data, RasterImage& image);
};

} // namespace korvane
