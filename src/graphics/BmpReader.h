#pragma once

#include <QByteArray>

#include <cstdint>

class QImage;

namespace korvane {

class ByteView;
class Picture;
class RasterImage;

// Windows bitmaps into the engine's image. A 32-bit uncompressed file is copied byte for byte so
// that its alpha survives; every other bitmap goes through the platform's picture loader and
// comes out opaque. Keeps no state between calls.
class BmpReader {
  public:
    // Whether data that starts with these bytes is a bitmap file: the signature "BM".
    static bool recognises(const ByteView& head);

    // Reads streamLength bytes from index streamOffset. True when cHost now holds the picture;
    // False for data that is not a readable bitmap (cHost then holds nothing new).
    bool LoadStream(const QByteArray& inStream, RasterImage& cHost, int32_t streamOffset,
                    int32_t streamLength);

    // Converts a bitmap (Handle, the picture of a bitmap handle: a 32-bit one keeps its alpha) or
    // a picture object (stdPic, taken as opaque). Metafile pictures cannot be drawn here: False.
    bool ConvertstdPicTo32bpp(const Picture* stdPic, const QImage* Handle, RasterImage& cHost);
};

} // namespace korvane
