// Saving the image as BMP and PNG, and the transparency checkerboard.
#include "graphics/RasterImage.h"

#include "graphics/ImageReaderSupport.h"
#include "graphics/PngWriter.h"
#include "graphics/QtImageBridge.h"

#include <cstring>

namespace korvane {

namespace {

constexpr int32_t kBmpHeaderBytes = 54; // file header 14, information header 40

// Writes the lowest byte first and drops what lies above the given count: 0x1234 in 2 bytes
// becomes 0x34, 0x12.
void putLittleEndian(char* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = char(value >> (8 * i));
}

// A colour 0x00BBGGRR as a stored opaque pixel: blue, green, red, alpha 255.
void opaquePixel(int32_t color, uint8_t (&pixel)[4]) {
    pixel[0] = uint8_t((color / 65536) & 255);
    pixel[1] = uint8_t((color / 256) & 255);
    pixel[2] = uint8_t(color & 255);
    pixel[3] = 255;
}

} // namespace

// Writes 32 bits per pixel when the image has alpha and 24 otherwise. out is assigned only at the
// end, so a failed save leaves it unchanged.
bool RasterImage::saveBmp(QByteArray& out) const {
    if (m_pixels.empty()) return false;
    const int bitsPerPixel = m_hasAlpha ? 32 : 24;
    const int64_t fileRowBytes = ImageReaderSupport::bitmapRowBytes(bitsPerPixel, m_width);
    const int64_t imageSize = fileRowBytes * m_height;
    // The header's size fields are filled from these sums, so a file past the 32-bit signed range
    // is refused before anything is allocated.
    if (imageSize + kBmpHeaderBytes > INT32_MAX) return false;

    QByteArray pixels;
    if (bitsPerPixel == 24 && !readPixels(pixels, true, true, false, true, true, 0, 0, 0, 0, true))
        return false;

    // The zero fill also sets the header fields not written below, among them compression, where 0
    // means uncompressed.
    QByteArray file(qsizetype(imageSize + kBmpHeaderBytes), '\0');
    char* header = file.data();
    header[0] = 'B';
    header[1] = 'M';
    putLittleEndian(header + 2, uint32_t(imageSize + kBmpHeaderBytes), 4);
    putLittleEndian(header + 10, kBmpHeaderBytes, 4);
    putLittleEndian(header + 14, 40, 4);
    putLittleEndian(header + 18, uint32_t(m_width), 4);
    // A positive height declares the rows bottom first, which is the order of m_pixels.
    putLittleEndian(header + 22, uint32_t(m_height), 4);
    putLittleEndian(header + 26, 1, 2);
    putLittleEndian(header + 28, uint32_t(bitsPerPixel), 2);
    putLittleEndian(header + 34, uint32_t(imageSize), 4);
    // Stored pixels are already blue, green, red, alpha, and 4-byte pixels need no row padding, so
    // the buffer is copied in one piece.
    if (bitsPerPixel == 32)
        std::memcpy(header + kBmpHeaderBytes, m_pixels.data(), size_t(imageSize));
    else
        std::memcpy(header + kBmpHeaderBytes, pixels.constData(), size_t(imageSize));
    out = std::move(file);
    return true;
}

// The bridge is tried only when the engine's own writer fails.
bool RasterImage::savePng(QByteArray& out) const {
    if (m_pixels.empty()) return false;
    if (PngWriter().write(*this, QString(), out)) return true;
    return QtImageBridge().savePng(QString(), out, *this, m_bridgeToken);
}

bool RasterImage::paintCheckerboard(int32_t squareSize, int32_t firstColor, int32_t secondColor) {
    if (m_pixels.empty() || squareSize < 1) return false;
    uint8_t colors[2][4];
    opaquePixel(firstColor, colors[0]);
    opaquePixel(secondColor, colors[1]);
    for (int32_t y = 0; y < m_height; ++y) {
        // Squares are counted from the top-left corner; memory holds the bottom row first.
        uint8_t* p = m_pixels.data() + size_t(m_height - 1 - y) * size_t(rowBytes());
        // The parities of the square's row and column choose the colour. With squares of 8, pixel
        // (9, 0) gives 0 ^ 1 and the second colour, while (9, 9) gives 1 ^ 1 and the first.
        const int32_t rowParity = (y / squareSize) & 1;
        for (int32_t x = 0; x < m_width; ++x, p += 4)
            std::memcpy(p, colors[rowParity ^ ((x / squareSize) & 1)], 4);
    }
    // Every pixel now has alpha 255, so a later saveBmp takes the 24-bit path.
    m_hasAlpha = false;
    m_imageType = 64;
    return true;
}

} // namespace korvane
