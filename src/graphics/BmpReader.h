#pragma once

#include <QByteArray>

#include <cstdint>

class QImage;

namespace korvane {

class ByteView;
class Picture;
class RasterImage;

// BMP files into the engine's image. A 32-bit uncompressed file is copied byte for byte so
// that its alpha survives; every other bitmap goes through the platform's picture loader and
// comes out opaque. Keeps no state between calls.
class BmpReader {
  public:
    // Whether data that starts with these bytes is a bitmap file: the signature "BM".
    static bool recognises(const ByteView& head);

    // Reads length bytes from index offset. True when image now holds the picture;
    // False for data that is not a readable bitmap (image then holds nothing new).
    bool load(const QByteArray& bytes, RasterImage& image, int32_t offset, int32_t length);

    // Converts a bitmap; a 32-bit one keeps its alpha bytes.
    bool convertBitmap(const QImage& bitmap, RasterImage& image);
    // Converts a bitmap picture object, taken as opaque. Metafile pictures cannot be drawn here,
    // and icons have their own conversion: False.
    bool convertPicture(const Picture& picture, RasterImage& image);

  private:
    static bool convert(const QImage& source, bool keepsAlpha, RasterImage& image);
};

} // namespace korvane
