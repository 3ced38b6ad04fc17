/*
 * Holds stateless helpers for the image readers: integer and row arithmetic, alpha analysis, grey
 * weights, library probes and the decoding of bitmap bytes through Qt. Alpha analysis first
 * classifies the pixels in one pass and changes them only on request. The bitmap bridge decodes
 * the same bytes twice over different fills and compares the results to find pixels the data never
 * set.
 */
#include "graphics/ImageReaderSupport.h"

#include "core/ZlibLibrary.h"
#include "graphics/ImageLimits.h"
#include "graphics/Picture.h"

#include <QBuffer>
#include <QImageReader>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace korvane::ImageReaderSupport {

// Shifting the unsigned value brings in zeros, not copies of the sign bit: 0x0D000000 becomes
// 0x0000000D.
int32_t byteSwapped(int32_t value) {
    const uint32_t v = uint32_t(value);
    return int32_t((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

int64_t bitmapRowBytes(int64_t bitsPerPixel, int64_t width) {
    // These bounds keep the product below 2^37, far from overflowing 64 bits.
    if (bitsPerPixel <= 0 || width <= 0 || bitsPerPixel > 64 || width > INT32_MAX) return 0;
    // Adding 31 and clearing the low five bits rounds up to 32: 5 pixels of 24 bits are 120 bits,
    // rounded to 128, so 16 bytes.
    return ((bitsPerPixel * width + 31) & ~int64_t(31)) / 8;
}

namespace {

enum class AlphaKind { None, Premultiplied, Straight };

// Returns early once straight alpha is certain. Colour under alpha 0 alone does not settle it,
// since a picture whose alphas are all 0 counts as having none.
AlphaKind classifyAlpha(const uint8_t* pixels, int64_t rowBytes, int64_t rows) {
    const int64_t perRow = rowBytes / 4;
    const int64_t total = perRow * rows;
    int state = 0; // 0: looks premultiplied; 1: colour under full transparency seen
    int64_t zeros = 0;
    int64_t opaque = 0;
    for (int64_t y = 0; y < rows; ++y) {
        const uint8_t* p = pixels + y * rowBytes;
        for (int64_t x = 0; x < perRow; ++x, p += 4) {
            const uint8_t a = p[3];
            if (a == 0) {
                if (state == 0 && (p[0] | p[1] | p[2]) != 0) state = 1;
                ++zeros;
            } else if (a == 255) {
                if (state == 1) return AlphaKind::Straight;
                ++opaque;
            } else {
                // A premultiplied colour cannot exceed its alpha: colour 200 with alpha 128 must
                // be straight.
                if (state == 1 || p[0] > a || p[1] > a || p[2] > a) return AlphaKind::Straight;
            }
        }
    }
    // Without rows both counts equal the total of 0, so empty input has no alpha.
    if (zeros == total || opaque == total) return AlphaKind::None;
    return state == 0 ? AlphaKind::Premultiplied : AlphaKind::Straight;
}

// Runs fn on every whole pixel (4 bytes) of rows that are rowBytes long.
template <typename Fn> void forEachPixel(uint8_t* pixels, int64_t rowBytes, int64_t rows, Fn fn) {
    const int64_t perRow = rowBytes / 4;
    for (int64_t y = 0; y < rows; ++y) {
        uint8_t* p = pixels + y * rowBytes;
        for (int64_t x = 0; x < perRow; ++x, p += 4)
            fn(p);
    }
}

} // namespace

void premultiply(uint8_t* pixels, int64_t rowBytes, int64_t rows) {
    forEachPixel(pixels, rowBytes, rows, [](uint8_t* p) {
        const unsigned a = p[3];
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
        } else if (a != 255) {
            // Truncation keeps the result at or below alpha: 200 at alpha 128 gives 25600 / 255,
            // so 100.
            p[0] = uint8_t(p[0] * a / 255);
            p[1] = uint8_t(p[1] * a / 255);
            p[2] = uint8_t(p[2] * a / 255);
        }
    });
}

void analyzeAlpha(uint8_t* pixels, int64_t rowBytes, int64_t rows, bool apply, bool& hasAlpha,
                  int32_t& imageType) {
    // With no rows the loops below never touch the pointer, and the result is type 1 without
    // alpha.
    if (pixels == nullptr || rowBytes < 0 || rows < 0) rows = 0;
    const AlphaKind kind =
        imageType == -1 ? AlphaKind::None : classifyAlpha(pixels, rowBytes, rows);
    switch (kind) {
    case AlphaKind::None:
        imageType = 1;
        hasAlpha = false;
        if (apply) forEachPixel(pixels, rowBytes, rows, [](uint8_t* p) { p[3] = 255; });
        break;
    case AlphaKind::Premultiplied:
        imageType = 7;
        hasAlpha = true;
        break;
    case AlphaKind::Straight:
        // The type stays 6 after premultiplying: it tells what the data held, not what the pixels
        // hold now.
        imageType = 6;
        hasAlpha = true;
        if (apply) premultiply(pixels, rowBytes, rows);
        break;
    }
}

void greyWeights(int32_t code, float& red, float& green, float& blue) {
    struct Weights {
        float r, g, b;
    };
    // Each row adds up to 1, so white keeps its full brightness.
    static constexpr Weights table[] = {
        {0.299f, 0.587f, 0.114f}, {0.213f, 0.715f, 0.072f}, {0.333f, 0.334f, 0.333f},
        {0.8f, 0.1f, 0.1f},       {0.1f, 0.8f, 0.1f},       {0.1f, 0.1f, 0.8f},
        {0.45f, 0.45f, 0.1f},     {0.1f, 0.45f, 0.45f},
    };
    Weights w = table[0];
    if (code == -1)
        w = {1.0f, 1.0f, 1.0f};
    else if (code >= 0 && code < int32_t(std::size(table)))
        w = table[code];
    red = w.r;
    green = w.g;
    blue = w.b;
}

bool probeZlib(QString& libraryName, int32_t& code, bool& isCdecl, bool& hasCompress2, bool quick) {
    const ZlibLibrary& zlib = ZlibLibrary::instance();
    hasCompress2 = false;
    if (!zlib.available()) {
        libraryName = QStringLiteral("libz.so");
        code = 0;
        return false;
    }
    // ZlibLibrary keeps the library it found resident, so asking without loading tells its name.
    void* primary = dlopen("libz.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (primary != nullptr) {
        // Gives back only the reference that dlopen just added; the library stays loaded.
        dlclose(primary);
        libraryName = QStringLiteral("libz.so.1");
        code = 2;
    } else {
        libraryName = QStringLiteral("libz.so");
        code = 1;
    }
    hasCompress2 = zlib.hasCompress2();
    if (!quick) isCdecl = false;
    return true;
}

bool libraryExports(const QString& libraryName, const QString& functionName) {
    // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded later.
    void* handle = dlopen(libraryName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return false;
    const bool found = dlsym(handle, functionName.toLatin1().constData()) != nullptr;
    dlclose(handle);
    return found;
}

namespace {

// Decodes a bitmap into a picture whose bytes were all set to `fill` first, so that a pixel the
// data never reaches keeps the fill. The reader writes into the given picture when it has the
// size and format the file asks for.
QImage decodeOver(QByteArray& bytes, uint8_t fill) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    // Qt counts this limit in megabytes, so the bound is passed as 256.
    reader.setAllocationLimit(int(imaging::kMaxImageBytes / (1024 * 1024)));
    // A top-down bitmap announces a negative height.
    const QSize announced = reader.size();
    // An unreadable header announces -1 by -1; the width stays negative and fails the check below.
    const QSize size(announced.width(), std::abs(announced.height()));
    if (!imaging::imageSizeAllowed(size.width(), size.height())) return {};
    QImage image(size, reader.imageFormat());
    if (image.isNull()) return {};
    std::memset(image.bits(), fill, size_t(image.sizeInBytes()));
    // The size is checked again because read may put a picture of its own in place of the prepared
    // one.
    if (!reader.read(&image) || !imaging::imageSizeAllowed(image.width(), image.height()))
        return {};
    return image;
}

// True when pixel x of the two rows holds the same bits.
bool samePixel(const uchar* a, const uchar* b, int x, int depth) {
    if (depth >= 8) {
        const size_t bytes = size_t(depth / 8);
        return std::memcmp(a + size_t(x) * bytes, b + size_t(x) * bytes, bytes) == 0;
    }
    // Pixels below 8 bits are packed from the highest bit down. At depth 4, pixel 3 starts at bit
    // 12: byte 1, shift 0, mask 0x0F.
    const int64_t bit = int64_t(x) * depth;
    const int shift = 8 - depth - int(bit % 8);
    const uint8_t mask = uint8_t(((1 << depth) - 1) << shift);
    return ((a[bit / 8] ^ b[bit / 8]) & mask) == 0;
}

} // namespace

std::unique_ptr<Picture> pictureFromBytes(const uint8_t* data, int64_t length) {
    if (data == nullptr || length <= 0 || length > INT32_MAX) return nullptr;
    // Wraps the caller's bytes without copying, so they must stay in place until this function
    // returns.
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(length));
    // A truncated or run-length bitmap may leave pixels unwritten. Decoding over two different
    // fills tells them apart: they show transparent black, never what memory held before.
    QImage zeros = decodeOver(bytes, 0x00);
    if (zeros.isNull()) return nullptr;
    const QImage ones = decodeOver(bytes, 0xFF);
    // The rows are compared byte by byte, which needs equal layouts. A failed second decode has
    // size 0 by 0 and ends here too.
    if (ones.size() != zeros.size() || ones.format() != zeros.format()) return nullptr;
    QImage shown;
    const int depth = zeros.depth();
    for (int y = 0; y < zeros.height(); ++y) {
        const uchar* a = zeros.constScanLine(y);
        const uchar* b = ones.constScanLine(y);
        // Padding is compared as well; if only that differs, the pixel loop below clears nothing.
        if (std::memcmp(a, b, size_t(zeros.bytesPerLine())) == 0) continue;
        // Converted at the first differing row only, because the decoded format may have no way to
        // hold a transparent pixel. A bitmap whose rows all match keeps its format.
        if (shown.isNull()) shown = zeros.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        auto* row = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < zeros.width(); ++x)
            if (!samePixel(a, b, x, depth)) row[x] = 0;
    }
    return std::make_unique<Picture>(
        Picture::fromBitmap(shown.isNull() ? std::move(zeros) : std::move(shown)));
}

} // namespace korvane::ImageReaderSupport
