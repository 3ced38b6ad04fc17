#pragma once

#include <QByteArrayView>
#include <QImage>

namespace korvane {

// Device-independent bitmaps as pictures carry them inside metafiles and rich text: a bitmap
// header, its colour table and the pixel rows, without the file header of a BMP file. The data
// is outside input: the header is checked against the bytes there are and the picture's size
// against the engine's limits before anything is decoded.
class DibDecoder {
  public:
    // Pictures above this many pixels a side are not decoded: a bitmap inside a metafile or a
    // document is a logo or an illustration, never a poster.
    static constexpr int kMaxSide = 4096;

    // The picture of a header (with its colour table) and separate pixel rows; a null image
    // for data that is not a bitmap or does not hold its rows.
    static QImage decode(QByteArrayView info, QByteArrayView bits);
    // The same for a header, colour table and rows that follow each other.
    static QImage decodePacked(QByteArrayView data);
    // The length of the header with its colour table, or -1 when the header is not one.
    static qsizetype infoLength(QByteArrayView data);
};

} // namespace korvane
