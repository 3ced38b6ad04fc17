/*
 * Gives the engine's four readers one call shape and lists them in a constant table. An adapter
 * takes its data from the ImageLoad and passes the whole array with the range's start and length,
 * so no range is cut out here. Only the PNG adapter can leave a file out of memory.
 */
#include "graphics/ImageFormatReader.h"

#include "graphics/BmpReader.h"
#include "graphics/GifReader.h"
#include "graphics/IconReader.h"
#include "graphics/ImageLoad.h"
#include "graphics/PngReader.h"
#include "graphics/RasterImage.h"

#include <QFile>

#include <array>

namespace korvane {

namespace {

// A file whose bytes are already in memory is decoded from there, as a byte array is.
bool readPng(ImageLoad& load, RasterImage& image) {
    // The PNG reader reads an open file chunk by chunk, which spares reading it whole.
    if (load.file() != nullptr && !load.bytesRead())
        return PngReader().loadFile(*load.file(), image);
    const QByteArray& bytes = load.bytes();
    return PngReader().load(bytes, image, load.start(), load.length());
}

bool readGif(ImageLoad& load, RasterImage& image) {
    const QByteArray& bytes = load.bytes();
    return GifReader().load(bytes, image, load.start(), load.length());
}

bool readIcon(ImageLoad& load, RasterImage& image) {
    // The choice may hold width and height 0, which the icon reader counts as 32.
    const ImageLoad::IconChoice& icon = load.icon();
    const QByteArray& bytes = load.bytes();
    return IconReader().load(bytes, icon.width, icon.height, &image, load.start(), load.length(),
                             icon.bitDepth);
}

bool readBmp(ImageLoad& load, RasterImage& image) {
    const QByteArray& bytes = load.bytes();
    return BmpReader().load(bytes, image, load.start(), load.length());
}

constexpr std::array<ImageFormatReader, 4> kReaders{{
    {"png", &PngReader::recognises, &readPng},
    {"gif", &GifReader::recognises, &readGif},
    {"ico", &IconReader::recognises, &readIcon},
    {"bmp", &BmpReader::recognises, &readBmp},
}};

} // namespace

// The table has static storage, so the span stays valid.
std::span<const ImageFormatReader> ImageFormatReader::table() {
    return kReaders;
}

} // namespace korvane
