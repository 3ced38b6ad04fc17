#pragma once

#include <span>

namespace korvane {

class ByteView;
class ImageLoad;
class RasterImage;

// One entry of the table of the engine's own readers: how the format is recognised by the first
// bytes of the data, and the reader that turns such data into an image.
struct ImageFormatReader {
    const char* format;
    // Whether data that starts with these bytes (ImageLoad::head) can be of this format.
    bool (*recognises)(const ByteView& head);
    // Reads the data into image. True when the data was taken as this format, even when it is
    // broken and the image is left empty; False hands the data on to the next reader that
    // recognises it.
    bool (*read)(ImageLoad& load, RasterImage& image);

    // The engine's readers in the order they are asked: PNG, GIF, icon and cursor, BMP. Formats
    // none of them takes go to the Qt bridge.
    static std::span<const ImageFormatReader> table();
};

} // namespace korvane
