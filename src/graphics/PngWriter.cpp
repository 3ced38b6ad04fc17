#include "graphics/PngWriter.h"

#include "core/PathResolver.h"
#include "core/ZlibLibrary.h"
#include "graphics/ImageReaderSupport.h"
#include "graphics/RasterImage.h"
#include "graphics/StraightAlpha.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace korvane {

namespace {

enum ColorType : int32_t { Grey = 0, Rgb = 2, Palette = 3, Rgba = 6 };

// A stored pixel read as one little-endian value: alpha in the top byte, then red, green, blue.
inline int32_t pixelValue(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}
inline uint8_t blueOf(int32_t v) {
    return uint8_t(v);
}
inline uint8_t greenOf(int32_t v) {
    return uint8_t(v >> 8);
}
inline uint8_t redOf(int32_t v) {
    return uint8_t(v >> 16);
}
inline uint8_t alphaOf(int32_t v) {
    return uint8_t(uint32_t(v) >> 24);
}

void appendBigEndian(QByteArray& out, uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// The first pixel of picture row y (counted from the top) in the bottom-up pixel memory.
inline const uint8_t* topDownRow(const RasterImage& image, int32_t y) {
    return image.bits() + size_t(image.height() - 1 - y) * size_t(image.rowBytes());
}

// index of value in the ascending list; the list is known to hold it.
inline size_t indexOf(const std::vector<int32_t>& list, int32_t value) {
    return size_t(std::lower_bound(list.begin(), list.end(), value) - list.begin());
}

} // namespace

bool PngWriter::write(const RasterImage& image, const QString& fileName, QByteArray& out) {
    if (!image.hasImage()) return false;
    QString libraryName;
    int32_t libraryCode = 0;
    bool isCdecl = false;
    bool hasCompress2 = false;
    // The system's zlib always carries compress2; one without it cannot compress here.
    if (!ImageReaderSupport::probeZlib(libraryName, libraryCode, isCdecl, hasCompress2, false) ||
        !hasCompress2)
        return false;

    std::unique_ptr<QFile> file;
    if (!fileName.isEmpty()) {
        file = std::make_unique<QFile>(PathResolver::resolve(fileName));
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    }

    QByteArray png;
    bool ok = false;
    try {
        m_keyColor = -1;
        const bool alphaFlag = image.hasAlpha();
        ok = reduceColours(image, alphaFlag) || prepareTrueColour(image, alphaFlag);
        if (ok) {
            writeHeader(png, image.width(), image.height());
            writePalette(png);
            writeTransparency(png);
            ok = encodeImageData(png, image.width(), image.height());
        }
        if (ok) appendChunk(png, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    m_paletteData = {};
    m_alphaData = {};
    m_pixelData = {};

    if (file) {
        ok = ok && file->write(png) == png.size() && file->flush();
        file->close();
        if (!ok) file->remove();
        return ok;
    }
    if (!ok) {
        out.clear();
        return false;
    }
    out = std::move(png);
    return true;
}

bool PngWriter::reduceColours(const RasterImage& image, bool alphaFlag) {
    const int32_t width = image.width();
    const int32_t height = image.height();

    // The distinct pixel values, kept in ascending order; a 257th means true colour.
    std::vector<int32_t> colors;
    colors.reserve(256);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = topDownRow(image, y);
        for (int32_t x = 0; x < width; ++x, p += 4) {
            const int32_t v = pixelValue(p);
            const auto at = std::lower_bound(colors.begin(), colors.end(), v);
            if (at != colors.end() && *at == v) continue;
            if (colors.size() == 256) return false;
            colors.insert(at, v);
        }
    }
    const size_t m = colors.size();
    const auto entryAlpha = [&](size_t i) { return alphaFlag ? alphaOf(colors[i]) : uint8_t(255); };

    int32_t nonOpaque = 0;
    size_t lastNonOpaque = 0;
    bool allGrey = true;
    for (size_t i = 0; i < m; ++i) {
        if (entryAlpha(i) != 255) {
            ++nonOpaque;
            lastNonOpaque = i;
        }
        const int32_t v = colors[i];
        allGrey = allGrey && redOf(v) == greenOf(v) && greenOf(v) == blueOf(v);
    }
    m_keyColor = nonOpaque == 0 ? -1 : nonOpaque == 1 ? int32_t(lastNonOpaque + 1) : 0;
    m_colorType = Palette;

    // Grey can mark only full transparency (one key level): a grey picture whose one non-opaque
    // colour is partly transparent keeps that alpha in a palette instead of losing it.
    const bool greyFits = nonOpaque == 0 || (nonOpaque == 1 && entryAlpha(lastNonOpaque) == 0);
    if (allGrey && greyFits && chooseGreyKey(colors, alphaFlag ? nonOpaque : -1)) {
        m_colorType = Grey;
        m_pixelData.resize(size_t(width) * size_t(height));
        uint8_t* out = m_pixelData.data();
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* p = topDownRow(image, y);
            for (int32_t x = 0; x < width; ++x, p += 4) {
                // A transparent pixel without a key level cannot be written as grey.
                if (p[3] == 0 && m_keyColor < 0) return false;
                *out++ = p[3] != 0 ? p[0] : uint8_t(m_keyColor);
            }
        }
        return true;
    }

    // Palette positions: with transparency, the non-opaque entries first (ascending), then the
    // opaque ones from the back, so that tRNS needs only the leading entries.
    std::vector<uint8_t> position(m);
    size_t front = 0;
    size_t back = m;
    for (size_t i = 0; i < m; ++i) {
        if (m_keyColor == -1)
            position[i] = uint8_t(i);
        else
            position[i] = uint8_t(entryAlpha(i) != 255 ? front++ : --back);
    }

    m_pixelData.resize(size_t(width) * size_t(height));
    uint8_t* out = m_pixelData.data();
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = topDownRow(image, y);
        int32_t last = 0;
        uint8_t lastPosition = 0;
        for (int32_t x = 0; x < width; ++x, p += 4) {
            const int32_t v = pixelValue(p);
            if (x == 0 || v != last) {
                last = v;
                lastPosition = position[indexOf(colors, v)];
            }
            *out++ = lastPosition;
        }
    }

    m_paletteData.assign(m * 3, 0);
    for (size_t i = 0; i < m; ++i) {
        const int32_t v = colors[i];
        const uint8_t a = entryAlpha(i);
        uint8_t* entry = m_paletteData.data() + size_t(position[i]) * 3;
        if (a == 0) continue; // transparent entries are black
        entry[0] = a == 255 ? redOf(v) : straightColor(redOf(v), a);
        entry[1] = a == 255 ? greenOf(v) : straightColor(greenOf(v), a);
        entry[2] = a == 255 ? blueOf(v) : straightColor(blueOf(v), a);
    }

    m_alphaData.clear();
    if (m_keyColor != -1) {
        m_alphaData.resize(front);
        for (size_t i = 0; i < m; ++i)
            if (position[i] < front) m_alphaData[position[i]] = entryAlpha(i);
    }
    return true;
}

// The grey level that marks transparent pixels: 0 when no colour uses it, else the lowest free
// level below the number of colours. nonOpaque is -1 without the alpha flag (no key), else the
// number of non-opaque colours (0 or 1). False when a transparent colour has no free level.
bool PngWriter::chooseGreyKey(const std::vector<int32_t>& colors, int32_t nonOpaque) {
    if (nonOpaque < 0) return true;
    std::array<bool, 256> used{};
    for (const int32_t v : colors)
        if (v != 0) used[blueOf(v)] = true; // transparent black does not take a level
    if (!used[0]) {
        m_keyColor = 0;
        return true;
    }
    for (size_t level = 1; level < colors.size(); ++level) {
        if (!used[level]) {
            m_keyColor = int32_t(level);
            return true;
        }
    }
    if (nonOpaque == 0) return true; // nothing transparent: no key needed
    // The key must be a level no opaque pixel has; a colour's list index is not one.
    for (size_t level = colors.size(); level < used.size(); ++level) {
        if (!used[level]) {
            m_keyColor = int32_t(level);
            return true;
        }
    }
    return false;
}

bool PngWriter::prepareTrueColour(const RasterImage& image, bool alphaFlag) {
    const int32_t width = image.width();
    const int32_t height = image.height();
    const size_t pixels = size_t(width) * size_t(height);
    m_keyColor = -1;
    m_colorType = Rgb;
    if (alphaFlag) {
        m_colorType = Rgba;
        bool needsAlpha = false;
        const uint8_t* p = image.bits();
        for (size_t i = 0; i < pixels && !needsAlpha; ++i, p += 4)
            needsAlpha = (p[3] != 0 && p[3] != 255) || (p[3] == 0 && (p[0] | p[1] | p[2]) != 0);
        // Only opaque pixels and transparent black: one key colour that no opaque pixel has
        // stands for the transparency.
        for (int channel = 0; channel < 3 && !needsAlpha && m_colorType == Rgba; ++channel) {
            std::array<bool, 256> used{};
            p = image.bits();
            for (size_t i = 0; i < pixels; ++i, p += 4)
                if (p[3] == 255) used[p[channel]] = true;
            const auto unused = std::find(used.begin(), used.end(), false);
            if (unused != used.end()) {
                const int32_t v = int32_t(unused - used.begin());
                m_keyColor = v | v << 8 | v << 16;
                m_colorType = Rgb;
            }
        }
    }

    const size_t bytesPerPixel = m_colorType == Rgba ? 4 : 3;
    m_pixelData.resize(pixels * bytesPerPixel);
    uint8_t* out = m_pixelData.data();
    const uint8_t keyRed = uint8_t(m_keyColor);
    const uint8_t keyGreen = uint8_t(m_keyColor >> 8);
    const uint8_t keyBlue = uint8_t(m_keyColor >> 16);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* p = topDownRow(image, y);
        for (int32_t x = 0; x < width; ++x, p += 4, out += bytesPerPixel) {
            const uint8_t a = p[3];
            if (a == 255) {
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
            } else if (a == 0) {
                // RGBA: all zero; RGB: the key colour, or white without a key.
                const bool rgba = bytesPerPixel == 4;
                out[0] = rgba ? 0 : keyRed;
                out[1] = rgba ? 0 : keyGreen;
                out[2] = rgba ? 0 : keyBlue;
            } else {
                out[0] = straightColor(p[2], a);
                out[1] = straightColor(p[1], a);
                out[2] = straightColor(p[0], a);
            }
            if (bytesPerPixel == 4) out[3] = a;
        }
    }
    return true;
}

void PngWriter::writeHeader(QByteArray& png, int32_t width, int32_t height) const {
    static const char signature[8] = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1A), '\n'};
    png = QByteArray(signature, 8);
    const uint8_t header[13] = {uint8_t(width >> 24),
                                uint8_t(width >> 16),
                                uint8_t(width >> 8),
                                uint8_t(width),
                                uint8_t(height >> 24),
                                uint8_t(height >> 16),
                                uint8_t(height >> 8),
                                uint8_t(height),
                                8,
                                uint8_t(m_colorType),
                                0,
                                0,
                                0};
    appendChunk(png, "IHDR", header, sizeof header);
}

void PngWriter::writePalette(QByteArray& png) const {
    if (m_colorType != Palette) return;
    appendChunk(png, "PLTE", m_paletteData.data(), m_paletteData.size());
}

void PngWriter::writeTransparency(QByteArray& png) const {
    if (m_keyColor == -1) return;
    if (m_colorType == Grey) {
        const uint8_t data[2] = {0, uint8_t(m_keyColor)};
        appendChunk(png, "tRNS", data, sizeof data);
    } else if (m_colorType == Rgb) {
        const uint8_t data[6] = {0, uint8_t(m_keyColor),      0, uint8_t(m_keyColor >> 8),
                                 0, uint8_t(m_keyColor >> 16)};
        appendChunk(png, "tRNS", data, sizeof data);
    } else if (m_colorType == Palette) {
        appendChunk(png, "tRNS", m_alphaData.data(), m_alphaData.size());
    }
}

bool PngWriter::encodeImageData(QByteArray& png, int32_t width, int32_t height) {
    const size_t bytesPerPixel = m_colorType == Rgba ? 4 : m_colorType == Rgb ? 3 : 1;
    const size_t rowLength = size_t(width) * bytesPerPixel;
    const uint8_t defaultType = bytesPerPixel == 1 ? 0 : 4; // None for indices, Paeth for colour
    const std::vector<uint8_t> filtered =
        png::filterImage(m_pixelData.data(), rowLength, rowLength, size_t(height), bytesPerPixel,
                         m_filterMethod, defaultType);
    m_pixelData = {};

    size_t compressedLength = ZlibLibrary::compressBound(filtered.size());
    std::vector<uint8_t> compressed(compressedLength);
    if (ZlibLibrary::instance().compress2(compressed.data(), compressedLength, filtered.data(),
                                          filtered.size(), 9) != ZlibLibrary::Ok ||
        compressedLength > size_t(INT32_MAX))
        return false;
    appendChunk(png, "IDAT", compressed.data(), compressedLength);
    return true;
}

void PngWriter::appendChunk(QByteArray& png, const char* type, const uint8_t* data, size_t length) {
    appendBigEndian(png, uint32_t(length));
    const qsizetype typeStart = png.size();
    png.append(type, 4);
    if (length > 0) png.append(reinterpret_cast<const char*>(data), qsizetype(length));
    const uint32_t crc = ZlibLibrary::instance().crc32(
        0, reinterpret_cast<const uint8_t*>(png.constData()) + typeStart, length + 4);
    appendBigEndian(png, crc);
}

} // namespace korvane
