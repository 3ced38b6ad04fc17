#pragma once

#include <QByteArray>

#include <cstdint>

namespace korvane {

class ByteView;
class RasterImage;

// GIF87a and GIF89a into the engine's image: the first frame only, placed at (0, 0) in an image
// of that frame's size, with the transparency of the graphic-control extension nearest before it.
class GifReader {
  public:
    // Whether data that starts with these bytes is a GIF: "GIF87a" or "GIF89a" in any case.
    static bool recognises(const ByteView& head);

    // True when image now holds the frame, and also for bytes that are a GIF but are cut off or
    // broken in their block structure (image then holds nothing). False for bytes that are not a
    // usable GIF; image is then left as it was.
    bool load(const QByteArray& bytes, RasterImage& image, int32_t offset, int32_t length);
    bool load(const uint8_t* data, size_t length, RasterImage& image);

  private:
    static int64_t skipSubBlocks(const ByteView& view, int64_t position);
};

} // namespace korvane
