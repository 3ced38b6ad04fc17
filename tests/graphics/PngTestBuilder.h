#pragma once

// Small PNG files built inside the tests, with their own CRC and Adler-32, so that they do not
// depend on the zlib the reader may or may not find.

#include "graphics/RasterImage.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace korvane::test {

inline uint32_t pngCrc(const QByteArray& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes)
        crc = table[(crc ^ uint8_t(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

inline uint32_t adler32(const QByteArray& bytes) {
    uint32_t a = 1, b = 0;
    for (char ch : bytes) {
        a = (a + uint8_t(ch)) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

inline QByteArray bigEndian32(uint32_t value) {
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char(value >> (24 - 8 * i));
    return out;
}

inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

inline QByteArray pngSignature() {
    return bytes({137, 80, 78, 71, 13, 10, 26, 10});
}

// One chunk: length, type, data and its CRC (made wrong on request).
inline QByteArray pngChunk(const char* type, const QByteArray& data, bool wrongCrc = false) {
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    return bigEndian32(uint32_t(data.size())) + typeAndData +
           bigEndian32(pngCrc(typeAndData) ^ (wrongCrc ? 0x5A5A5A5Au : 0u));
}

inline QByteArray ihdrData(int32_t width, int32_t height, int depth, int colourType,
                           int interlace = 0, int compression = 0, int filter = 0) {
    return bigEndian32(uint32_t(width)) + bigEndian32(uint32_t(height)) +
           bytes({depth, colourType, compression, filter, interlace});
}

// A zlib stream of stored blocks, the simplest valid deflate data.
inline QByteArray zlibStored(const QByteArray& raw) {
    QByteArray out = bytes({0x78, 0x01});
    int pos = 0;
    do {
        const int length = std::min<int>(65535, int(raw.size()) - pos);
        const bool last = pos + length >= raw.size();
        out += bytes(
            {last ? 1 : 0, length & 0xFF, length >> 8, ~length & 0xFF, (~length >> 8) & 0xFF});
        out += raw.mid(pos, length);
        pos += length;
    } while (pos < raw.size());
    return out + bigEndian32(adler32(raw));
}

// A whole file: signature, IHDR, the given chunks before the image data, IDAT and IEND.
inline QByteArray pngFile(const QByteArray& ihdr, const QByteArray& filteredRows,
                          const QByteArray& before = {}) {
    return pngSignature() + pngChunk("IHDR", ihdr) + before +
           pngChunk("IDAT", zlibStored(filteredRows)) + pngChunk("IEND", {});
}

// The pixel at (x, y), y counted from the top, as 0xAARRGGBB (premultiplied).
inline uint32_t pixelAt(const RasterImage& raster, int x, int y) {
    uint32_t pixel;
    std::memcpy(&pixel, raster.bits() + size_t(raster.height() - 1 - y) * raster.rowBytes() + x * 4,
                4);
    return pixel;
}

} // namespace korvane::test
