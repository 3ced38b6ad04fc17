// Pixel access of the image object: one pixel, and rectangles copied out and in.
#include "graphics/RasterImage.h"

#include "graphics/ImageReaderSupport.h"
#include "graphics/StraightAlpha.h"

#include <algorithm>

namespace korvane {

namespace {

// The bytes of one caller row: 4 a pixel, or 3 a pixel with or without padding to whole words.
int64_t callerRowBytes(int64_t width, bool is32bpp, bool isWordAligned) {
    if (is32bpp) return width * 4;
    return isWordAligned ? ImageReaderSupport::ScanLineWidth(24, width) : width * 3;
}

// Clips a rectangle given from the top-left to the image; a size of 0 reaches the image's edge.
void clipToImage(int32_t x, int32_t y, int32_t& width, int32_t& height, int32_t imageWidth,
                 int32_t imageHeight) {
    if (width == 0) width = imageWidth;
    if (height == 0) height = imageHeight;
    if (int64_t(x) + width > imageWidth) width = imageWidth - x;
    if (int64_t(y) + height > imageHeight) height = imageHeight - y;
}

} // namespace

int32_t RasterImage::GetPixel(int32_t X, int32_t Y, int32_t& AlphaValue,
                              bool asPreMultiplied) const {
    AlphaValue = 0;
    if (X < 0 || X >= m_width || Y < 0 || Y >= m_height) return -1;
    const uint8_t* p = m_pixels.data() + (size_t(m_height - 1 - Y) * m_width + X) * 4;
    uint8_t b = p[0], g = p[1], r = p[2];
    const uint8_t a = p[3];
    AlphaValue = a;
    if (!asPreMultiplied && a != 0 && a != 255) {
        b = straightColor(b, a);
        g = straightColor(g, a);
        r = straightColor(r, a);
    }
    return int32_t(r) | (int32_t(g) << 8) | (int32_t(b) << 16);
}

bool RasterImage::GetDIBbits(QByteArray& outStream, bool as2dArray, bool asBGRformat, bool as32bpp,
                             bool asWordAligned, bool asBottomUp, int32_t X, int32_t Y,
                             int32_t Width, int32_t Height, bool asPreMultiplied) const {
    Q_UNUSED(as2dArray); // the rows lie in memory the same way in both shapes
    if (m_pixels.empty() || X < 0 || Y < 0) return false;
    clipToImage(X, Y, Width, Height, m_width, m_height);
    if (Width <= 0 || Height <= 0) return false;
    const int64_t rowBytes = callerRowBytes(Width, as32bpp, asWordAligned);
    QByteArray out(qsizetype(rowBytes * Height), '\0');
    if (as32bpp && asBGRformat && asBottomUp && asPreMultiplied && Width == m_width &&
        Height == m_height) {
        std::copy(m_pixels.begin(), m_pixels.end(), out.data());
        outStream = std::move(out);
        return true;
    }
    const int step = as32bpp ? 4 : 3;
    for (int32_t row = 0; row < Height; ++row) {
        const uint8_t* src = m_pixels.data() + (size_t(m_height - 1 - (Y + row)) * m_width + X) * 4;
        const int32_t outRow = asBottomUp ? Height - 1 - row : row;
        uint8_t* dst = reinterpret_cast<uint8_t*>(out.data()) + outRow * rowBytes;
        for (int32_t col = 0; col < Width; ++col, src += 4, dst += step) {
            uint8_t b = src[0], g = src[1], r = src[2];
            const uint8_t a = src[3];
            if (!asPreMultiplied && a != 255) {
                b = a == 0 ? 0 : straightColor(b, a);
                g = a == 0 ? 0 : straightColor(g, a);
                r = a == 0 ? 0 : straightColor(r, a);
            }
            dst[0] = asBGRformat ? b : r;
            dst[1] = g;
            dst[2] = asBGRformat ? r : b;
            if (as32bpp) dst[3] = a;
        }
    }
    outStream = std::move(out);
    return true;
}

bool RasterImage::SetDIBbits(const QByteArray& inStream, bool isBGRformat, bool is32bpp,
                             bool isWordAligned, bool isBottomUp, int32_t dstx, int32_t dsty,
                             int32_t dstwidth, int32_t dstheight) {
    if (m_pixels.empty() || dstx < 0 || dsty < 0 || inStream.isEmpty()) return false;
    clipToImage(dstx, dsty, dstwidth, dstheight, m_width, m_height);
    const int64_t rowBytes = dstwidth > 0 ? callerRowBytes(dstwidth, is32bpp, isWordAligned) : 0;
    // The input is measured against the image's full height, as callers of this member expect.
    if (inStream.size() < rowBytes * m_height) return false;
    const int step = is32bpp ? 4 : 3;
    const auto* in = reinterpret_cast<const uint8_t*>(inStream.constData());
    for (int32_t row = 0; row < dstheight && dstwidth > 0; ++row) {
        const int32_t inRow = isBottomUp ? dstheight - 1 - row : row;
        const uint8_t* src = in + inRow * rowBytes;
        uint8_t* dst = m_pixels.data() + (size_t(m_height - 1 - (dsty + row)) * m_width + dstx) * 4;
        for (int32_t col = 0; col < dstwidth; ++col, src += step, dst += 4) {
            dst[0] = isBGRformat ? src[0] : src[2];
            dst[1] = src[1];
            dst[2] = isBGRformat ? src[2] : src[0];
            if (is32bpp) dst[3] = src[3];
        }
    }
    bool hasAlpha = false;
    int32_t type = 0;
    ImageReaderSupport::ValidateAlphaChannel(m_pixels.data(), scanWidth(), m_height, true, hasAlpha,
                                             type);
    m_alpha = hasAlpha;
    return true;
}

} // namespace korvane
