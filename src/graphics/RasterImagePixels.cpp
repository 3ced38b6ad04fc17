// Pixel access of the image object: one pixel, and rectangles copied out and in.
#include "graphics/RasterImage.h"

#include "graphics/ImageReaderSupport.h"
#include "graphics/StraightAlpha.h"

#include <algorithm>

namespace korvane {

namespace {

// The bytes of one caller row: 4 a pixel, or 3 a pixel with or without padding to whole words.
int64_t callerRowBytes(int64_t width, bool fourBytes, bool wordAligned) {
    if (fourBytes) return width * 4;
    return wordAligned ? ImageReaderSupport::bitmapRowBytes(24, width) : width * 3;
}

// Clips a rectangle given from the top-left to the image; a size of 0 reaches the image's edge.
void clipToImage(int32_t x, int32_t y, int32_t& width, int32_t& height, int32_t imageWidth,
                 int32_t imageHeight) {
    // The full size set here is still cut below: in an image 100 wide, x = 30 with width 0 becomes
    // 100 and then 70. An x at or past the edge leaves a width of 0 or less, which the callers
    // must handle.
    if (width == 0) width = imageWidth;
    if (height == 0) height = imageHeight;
    // The sum is taken in 64 bits, since a large x plus a large width could overflow 32.
    if (int64_t(x) + width > imageWidth) width = imageWidth - x;
    if (int64_t(y) + height > imageHeight) height = imageHeight - y;
}

} // namespace

// Returns red in the lowest byte, then green, then blue. That value is never negative, so -1
// unmistakably means a position outside the image.
int32_t RasterImage::pixel(int32_t x, int32_t y, int32_t& alpha, bool premultiplied) const {
    alpha = 0;
    if (x < 0 || x >= m_width || y < 0 || y >= m_height) return -1;
    // Rows are stored bottom first while y counts from the top: with a height of 10, y = 0 lies in
    // stored row 9.
    const uint8_t* p = m_pixels.data() + (size_t(m_height - 1 - y) * m_width + x) * 4;
    uint8_t b = p[0], g = p[1], r = p[2];
    const uint8_t a = p[3];
    alpha = a;
    // At alpha 0 the stored colour bytes are returned unchanged, whereas readPixels() gives 0 for
    // them when asked for straight colours.
    if (!premultiplied && a != 0 && a != 255) {
        b = straightColor(b, a);
        g = straightColor(g, a);
        r = straightColor(r, a);
    }
    return int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16);
}

bool RasterImage::readPixels(QByteArray& out, bool twoDimensional, bool bgrOrder, bool fourBytes,
                             bool wordAligned, bool bottomUp, int32_t x, int32_t y, int32_t width,
                             int32_t height, bool premultiplied) const {
    Q_UNUSED(twoDimensional); // the rows lie in memory the same way in both shapes
    if (m_pixels.empty() || x < 0 || y < 0) return false;
    clipToImage(x, y, width, height, m_width, m_height);
    if (width <= 0 || height <= 0) return false;
    const int64_t lineBytes = callerRowBytes(width, fourBytes, wordAligned);
    // The zero fill also settles the padding bytes at the end of aligned rows, which the loop
    // never writes. The caller's array is replaced only on success.
    QByteArray copy(qsizetype(lineBytes * height), '\0');
    // Here the requested layout equals the stored one, so the bytes are copied in one go. After
    // clipping, a full width and height imply that x and y are 0.
    if (fourBytes && bgrOrder && bottomUp && premultiplied && width == m_width &&
        height == m_height) {
        std::copy(m_pixels.begin(), m_pixels.end(), copy.data());
        out = std::move(copy);
        return true;
    }
    const int step = fourBytes ? 4 : 3;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* src = m_pixels.data() + (size_t(m_height - 1 - (y + row)) * m_width + x) * 4;
        // For a rectangle 3 rows high, the top row goes to output row 2 when bottomUp is set,
        // otherwise to row 0.
        const int32_t outRow = bottomUp ? height - 1 - row : row;
        uint8_t* dst = reinterpret_cast<uint8_t*>(copy.data()) + outRow * lineBytes;
        for (int32_t col = 0; col < width; ++col, src += 4, dst += step) {
            uint8_t b = src[0], g = src[1], r = src[2];
            const uint8_t a = src[3];
            if (!premultiplied && a != 255) {
                b = a == 0 ? 0 : straightColor(b, a);
                g = a == 0 ? 0 : straightColor(g, a);
                r = a == 0 ? 0 : straightColor(r, a);
            }
            dst[0] = bgrOrder ? b : r;
            dst[1] = g;
            dst[2] = bgrOrder ? r : b;
            if (fourBytes) dst[3] = a;
        }
    }
    out = std::move(copy);
    return true;
}

bool RasterImage::writePixels(const QByteArray& source, bool bgrOrder, bool fourBytes,
                              bool wordAligned, bool bottomUp, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
    if (m_pixels.empty() || x < 0 || y < 0 || source.isEmpty()) return false;
    clipToImage(x, y, width, height, m_width, m_height);
    // A width clipped to nothing gives a row length of 0: the size check then passes, the loop
    // writes nothing and the call still returns true.
    const int64_t lineBytes = width > 0 ? callerRowBytes(width, fourBytes, wordAligned) : 0;
    // The input is measured against the image's full height, whatever the rectangle's height:
    // a shorter input is refused before anything is written.
    if (source.size() < lineBytes * m_height) return false;
    const int step = fourBytes ? 4 : 3;
    const auto* in = reinterpret_cast<const uint8_t*>(source.constData());
    for (int32_t row = 0; row < height && width > 0; ++row) {
        const int32_t inRow = bottomUp ? height - 1 - row : row;
        const uint8_t* src = in + inRow * lineBytes;
        uint8_t* dst = m_pixels.data() + (size_t(m_height - 1 - (y + row)) * m_width + x) * 4;
        for (int32_t col = 0; col < width; ++col, src += step, dst += 4) {
            dst[0] = bgrOrder ? src[0] : src[2];
            dst[1] = src[1];
            dst[2] = bgrOrder ? src[2] : src[0];
            // Input of 3 bytes a pixel carries no alpha, so the pixel's existing alpha byte stays.
            if (fourBytes) dst[3] = src[3];
        }
    }
    bool hasAlpha = false;
    int32_t type = 0;
    // The flag describes the whole image, so all rows are examined, not just the rectangle
    // written. The type found is not used, and m_imageType keeps its value.
    ImageReaderSupport::analyzeAlpha(m_pixels.data(), rowBytes(), m_height, true, hasAlpha, type);
    m_hasAlpha = hasAlpha;
    return true;
}

} // namespace korvane
