#pragma once

#include "graphics/Picture.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace korvane {

// The image engine's free routines: byte order and row arithmetic, the alpha analysis that every
// reader runs over its pixels, the grey-scale weights, the zlib probe and the bridge from bytes to
// a picture object. None of them keeps state.
namespace ImageReaderSupport {

// The value with its four bytes in reverse order; reads the big-endian integers of PNG.
int32_t byteSwapped(int32_t value);

// Bytes of one row of a bottom-up bitmap: bits x width rounded up to whole 32-bit words. Computed
// in 64 bits, so no width and depth of a header can overflow it; negative arguments give 0.
int64_t bitmapRowBytes(int64_t bitsPerPixel, int64_t width);

// Decides what the alpha bytes of 32-bit blue, green, red, alpha rows mean and, with apply, makes
// the pixels fit the engine's premultiplied form:
//  - imageType -1 on entry: no look at the pixels; no alpha.
//  - every alpha 0, or every alpha 255: no alpha (imageType 1; apply sets every alpha to 255).
//  - colours never above their alpha and no colour under alpha 0: premultiplied (imageType 7).
//  - otherwise straight alpha (imageType 6; apply premultiplies, truncating).
// hasAlpha tells whether the alpha bytes carry transparency. Rows are rowBytes long; the last
// 1 to 3 bytes of a row whose length is not a multiple of 4 are not looked at.
void analyzeAlpha(uint8_t* pixels, int64_t rowBytes, int64_t rows, bool apply, bool& hasAlpha,
                  int32_t& imageType);

// Premultiplies straight-alpha pixels in place: alpha 0 makes all four bytes 0, alpha 255 keeps
// the pixel, any other alpha scales each colour byte by alpha / 255, truncating.
void premultiply(uint8_t* pixels, int64_t rowBytes, int64_t rows);

// The red, green and blue weights of a grey-scale code: -1 none (1, 1, 1); 0 and every unknown
// code BT.601; 1 BT.709; 2 average; 3 to 5 one channel dominant; 6 red and green; 7 green and blue.
void greyWeights(int32_t code, float& red, float& green, float& blue);

// Looks for the zlib library (through ZlibLibrary, which keeps it loaded for the process). True
// when one exports crc32: code 2 for "libz.so.1", 1 for "libz.so"; False leaves code 0 and the
// name "libz.so". hasCompress2 tells whether it offers compress2. isCdecl: on this system the
// library is called directly through its declarations, so the probe reports False unless quick,
// which leaves isCdecl as it was.
bool probeZlib(QString& libraryName, int32_t& code, bool& isCdecl, bool& hasCompress2, bool quick);

// True when the library can be loaded and exports the function; the library is released again.
bool libraryExports(const QString& libraryName, const QString& functionName);

// The platform's picture loader over bytes: a bitmap picture for the bitmap formats it knows, or
// nothing. Metafiles give nothing here: the image engine draws them with its own players.
std::unique_ptr<Picture> pictureFromBytes(const uint8_t* data, int64_t length);

} // namespace ImageReaderSupport
} // namespace korvane
