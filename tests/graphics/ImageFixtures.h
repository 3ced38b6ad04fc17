#pragma once

#include "QImagePrinter.h"
#include "graphics/RasterImage.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace korvane::test {

// Little-endian writers for building picture files inside the tests.
void putU16(QByteArray& bytes, uint16_t value);
void putU32(QByteArray& bytes, uint32_t value);

// A BMP file of 32-bit pixels (blue, green, red, alpha), rows given top row first.
QByteArray bmp32(int32_t width, int32_t height, const std::vector<uint32_t>& argbTopDown,
                 bool topDown = false, uint32_t compression = 0);

// The image in a file format Qt writes ("png", "jpg", "bmp" ...).
QByteArray encodedImage(const QImage& image, const char* format);

// The image's pixels as an ARGB32 premultiplied picture, top row first, for comparisons.
QImage toQImage(const RasterImage& raster);

// GIF pieces. Codes are LZW-compressed with a real encoder, so the decoder's table handling is
// exercised.
QByteArray gifLzw(const std::vector<uint8_t>& indices, int minCodeSize);
struct GifSpec {
    int width = 4;
    int height = 4;
    std::vector<uint32_t> globalTable; // 0xRRGGBB entries; empty: no global table
    std::vector<uint32_t> localTable;
    int transparentIndex = -1; // a graphic-control extension when >= 0
    bool interlaced = false;
    std::vector<uint8_t> indices; // rows top first, in picture order
    int screenWidth = 0;          // 0: the frame's size
    int screenHeight = 0;
    int left = 0;
    int top = 0;
};
QByteArray gif(const GifSpec& spec);

// Icon and cursor files.
struct IconImage {
    int width = 16;
    int height = 16;
    int bitCount = 32;
    std::vector<uint32_t> argbTopDown;   // for 16, 24 and 32 bits (alpha used at 32)
    std::vector<uint32_t> palette;       // 0xRRGGBB, for up to 8 bits
    std::vector<uint8_t> indicesTopDown; // for up to 8 bits
    std::vector<bool> maskTopDown;       // true: transparent; empty: no bit set
    QByteArray png;                      // a PNG entry instead of a bitmap when not empty
    uint16_t hotspotX = 0;               // cursors only
    uint16_t hotspotY = 0;
    int directoryBitCount = -1; // what the directory says (-1: the same as bitCount)
    int headerBitCount = -1;    // what the image header says (-1: the same as bitCount)
};
QByteArray iconFile(const std::vector<IconImage>& images, bool cursor = false);
// Where entry i's data starts in a file made by iconFile.
uint32_t iconEntryOffset(const QByteArray& file, int i);

} // namespace korvane::test
