/*
 * Writes small BMP, GIF, icon and cursor files byte by byte, encodes Qt images and turns rasters
 * into Qt images for comparison. The builders append through putU16 and putU32, so the order of
 * calls is the layout of the file. gif puts the rows in stored order and hands them to gifLzw for
 * the compressed part. iconFile builds the data of all images first, because the directory in
 * front needs their sizes. The pixel vectors that get read must hold width times height values.
 */
#include "ImageFixtures.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

namespace korvane::test {

void putU16(QByteArray& bytes, uint16_t value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

void putU32(QByteArray& bytes, uint32_t value) {
    putU16(bytes, uint16_t(value & 0xFFFF));
    putU16(bytes, uint16_t(value >> 16));
}

QByteArray bmp32(int32_t width, int32_t height, const std::vector<uint32_t>& argbTopDown,
                 bool topDown, uint32_t compression) {
    QByteArray bytes("BM");
    // Pixel data starts at 54, after a 14-byte file header and a 40-byte info header. Rows of
    // 32-bit pixels need no padding.
    putU32(bytes, uint32_t(54 + width * height * 4));
    putU32(bytes, 0);
    putU32(bytes, 54);
    putU32(bytes, 40);
    putU32(bytes, uint32_t(width));
    putU32(bytes, uint32_t(topDown ? -height : height));
    putU16(bytes, 1);
    putU16(bytes, 32);
    putU32(bytes, compression);
    putU32(bytes, uint32_t(width * height * 4));
    putU32(bytes, 2835);
    putU32(bytes, 2835);
    putU32(bytes, 0);
    putU32(bytes, 0);
    for (int32_t i = 0; i < height; ++i) {
        // The input is top row first either way; without topDown, a picture of height 3 is stored
        // as rows 2, 1, 0.
        const int32_t row = topDown ? i : height - 1 - i;
        for (int32_t x = 0; x < width; ++x)
            putU32(bytes, argbTopDown[size_t(row * width + x)]);
    }
    return bytes;
}

QByteArray encodedImage(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage toQImage(const RasterImage& raster) {
    QImage image(raster.width(), raster.height(), QImage::Format_ARGB32_Premultiplied);
    for (int32_t y = 0; y < raster.height(); ++y)
        std::memcpy(image.scanLine(y),
                    raster.bits() + size_t(raster.height() - 1 - y) * raster.rowBytes(),
                    size_t(raster.rowBytes()));
    return image;
}

// Greedy LZW: current is the code of the longest string matched so far, and table maps it plus one
// more index to a longer string's code. Indices must be below 1 << minCodeSize, or they collide
// with the control codes. With minCodeSize 2, clear is 4, end is 5 and the first table code is 6.
QByteArray gifLzw(const std::vector<uint8_t>& indices, int minCodeSize) {
    const int clear = 1 << minCodeSize;
    std::map<std::pair<int, uint8_t>, int> table;
    int next = clear + 2;
    int codeSize = minCodeSize + 1;
    QByteArray packed;
    uint32_t bits = 0;
    int bitCount = 0;
    auto putCode = [&](int code) {
        // Codes are packed from the low bit up. At most 7 bits remain between calls, so a 12-bit
        // code fits easily into the 32 bits.
        bits |= uint32_t(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    putCode(clear);
    int current = -1;
    for (uint8_t index : indices) {
        if (current < 0) {
            current = index;
            continue;
        }
        const auto found = table.find({current, index});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        putCode(current);
        if (next < 4096) {
            table[{current, index}] = next++;
            // The width grows when the code just assigned no longer fits: with minCodeSize 2,
            // codes 6 and 7 keep 3 bits and assigning 8 moves to 4. It stops at 12.
            if (next - 1 == (1 << codeSize) && codeSize < 12) ++codeSize;
        } else {
            // The table is full and starts over. The clear code goes out before codeSize is reset,
            // because a decoder still reads it at the old width.
            putCode(clear);
            table.clear();
            next = clear + 2;
            codeSize = minCodeSize + 1;
        }
        current = index;
    }
    if (current >= 0) putCode(current);
    putCode(clear + 1);
    if (bitCount > 0) packed.append(char(bits & 0xFF));

    QByteArray out;
    out.append(char(minCodeSize));
    // Sub-blocks carry a length byte and at most 255 bytes: 600 bytes become 255, 255 and 90. A
    // zero length ends the chain.
    for (qsizetype i = 0; i < packed.size(); i += 255) {
        const qsizetype n = std::min<qsizetype>(255, packed.size() - i);
        out.append(char(n));
        out.append(packed.mid(i, n));
    }
    out.append('\0');
    return out;
}

namespace {
// Gives the GIF size field, where n stands for 2 << n entries: 5 colours give 2, a table of 8. Up
// to 256 entries fit its three bits.
int tableBits(size_t entries) {
    int bits = 0;
    while ((size_t(2) << bits) < entries)
        ++bits;
    return bits;
}
void putTable(QByteArray& bytes, const std::vector<uint32_t>& table) {
    const size_t size = size_t(2) << tableBits(table.size());
    for (size_t i = 0; i < size; ++i) {
        const uint32_t c = i < table.size() ? table[i] : 0;
        bytes.append(char(c >> 16));
        bytes.append(char(c >> 8));
        bytes.append(char(c));
    }
}
} // namespace

QByteArray gif(const GifSpec& spec) {
    QByteArray bytes("GIF89a");
    putU16(bytes, uint16_t(spec.screenWidth ? spec.screenWidth : spec.width));
    putU16(bytes, uint16_t(spec.screenHeight ? spec.screenHeight : spec.height));
    bytes.append(char(spec.globalTable.empty() ? 0 : 0x80 | tableBits(spec.globalTable.size())));
    bytes.append('\0');
    bytes.append('\0');
    if (!spec.globalTable.empty()) putTable(bytes, spec.globalTable);
    if (spec.transparentIndex >= 0)
        bytes.append(QByteArray("\x21\xF9\x04\x01\x00\x00", 6) + char(spec.transparentIndex) +
                     '\0');
    bytes.append(char(0x2C));
    putU16(bytes, uint16_t(spec.left));
    putU16(bytes, uint16_t(spec.top));
    putU16(bytes, uint16_t(spec.width));
    putU16(bytes, uint16_t(spec.height));
    uint8_t packed = spec.interlaced ? 0x40 : 0;
    if (!spec.localTable.empty()) packed |= uint8_t(0x80 | tableBits(spec.localTable.size()));
    bytes.append(char(packed));
    if (!spec.localTable.empty()) putTable(bytes, spec.localTable);
    // Interlaced frames store their rows in pass order.
    std::vector<uint8_t> stored;
    std::vector<int> rows;
    if (spec.interlaced) {
        // The passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2, so 8 rows are stored as
        // 0, 4, 2, 6, 1, 3, 5, 7.
        for (int start : {0, 4, 2, 1})
            for (int y = start; y < spec.height; y += (start == 0 || start == 4) ? 8
                                                      : start == 2               ? 4
                                                                                 : 2)
                rows.push_back(y);
    } else {
        for (int y = 0; y < spec.height; ++y)
            rows.push_back(y);
    }
    for (int y : rows)
        stored.insert(stored.end(), spec.indices.begin() + y * spec.width,
                      spec.indices.begin() + (y + 1) * spec.width);
    // The larger table sets the code size, so the indices of either fit. 5 entries give 3 bits; 2
    // entries would give 1 and are raised to 2.
    const size_t tableSize = std::max(spec.globalTable.size(), spec.localTable.size());
    bytes.append(gifLzw(stored, std::max(2, tableBits(tableSize) + 1)));
    bytes.append(char(0x3B));
    return bytes;
}

QByteArray iconFile(const std::vector<IconImage>& images, bool cursor) {
    std::vector<QByteArray> blobs;
    for (const IconImage& image : images) {
        if (!image.png.isEmpty()) {
            blobs.push_back(image.png);
            continue;
        }
        QByteArray blob;
        putU32(blob, 40);
        putU32(blob, uint32_t(image.width));
        // The header height counts colour rows and mask rows together, hence twice the picture's
        // height.
        putU32(blob, uint32_t(image.height * 2));
        putU16(blob, 1);
        // headerBitCount changes just what the header claims; the pixels below are laid out by
        // bitCount.
        putU16(blob, uint16_t(image.headerBitCount >= 0 ? image.headerBitCount : image.bitCount));
        for (int i = 0; i < 6; ++i)
            putU32(blob, 0);
        if (image.bitCount <= 8)
            for (int i = 0; i < (1 << image.bitCount); ++i)
                putU32(blob, i < int(image.palette.size()) ? image.palette[size_t(i)] : 0);
        // Rows are padded to 32 bits: 9 pixels of 4 bits are 36 bits and take 8 bytes.
        const int rowBytes = ((image.bitCount * image.width + 31) / 32) * 4;
        for (int row = image.height - 1; row >= 0; --row) {
            QByteArray line(rowBytes, '\0');
            for (int x = 0; x < image.width; ++x) {
                const size_t at = size_t(row * image.width + x);
                if (image.bitCount <= 8) {
                    const int bit = x * image.bitCount;
                    // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and
                    // x = 1 by 0.
                    line[bit / 8] =
                        char(uint8_t(line[bit / 8]) |
                             (image.indicesTopDown[at] << (8 - image.bitCount - bit % 8)));
                } else {
                    const uint32_t c = image.argbTopDown[at];
                    if (image.bitCount == 16) {
                        // Keeps the top five bits of each channel: 0xFF8040 gives 31, 16 and 8,
                        // packed as 0x7E08.
                        const uint16_t v = uint16_t((((c >> 19) & 31) << 10) |
                                                    (((c >> 11) & 31) << 5) | ((c >> 3) & 31));
                        line[2 * x] = char(v & 0xFF);
                        line[2 * x + 1] = char(v >> 8);
                    } else {
                        const int n = image.bitCount / 8;
                        for (int k = 0; k < n; ++k)
                            line[n * x + k] = char(c >> (8 * k));
                    }
                }
            }
            blob.append(line);
        }
        const int maskRow = ((image.width + 31) / 32) * 4;
        for (int row = image.height - 1; row >= 0; --row) {
            QByteArray line(maskRow, '\0');
            for (int x = 0; x < image.width && !image.maskTopDown.empty(); ++x)
                if (image.maskTopDown[size_t(row * image.width + x)])
                    line[x / 8] = char(uint8_t(line[x / 8]) | (0x80 >> (x % 8)));
            blob.append(line);
        }
        blobs.push_back(blob);
    }
    QByteArray bytes;
    putU16(bytes, 0);
    putU16(bytes, cursor ? 2 : 1);
    putU16(bytes, uint16_t(images.size()));
    // Data starts after 6 header bytes and 16 per entry, at 38 for two images, and must be
    // appended in directory order.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        bytes.append(char(image.width >= 256 ? 0 : image.width));
        bytes.append(char(image.height >= 256 ? 0 : image.height));
        bytes.append('\0');
        bytes.append('\0');
        // In a cursor file these two fields hold the hotspot instead of the planes and the bit
        // count.
        putU16(bytes, cursor ? image.hotspotX : 1);
        putU16(bytes, cursor ? image.hotspotY
                             : uint16_t(image.directoryBitCount >= 0 ? image.directoryBitCount
                                                                     : image.bitCount));
        putU32(bytes, uint32_t(blobs[i].size()));
        putU32(bytes, offset);
        offset += uint32_t(blobs[i].size());
    }
    for (const QByteArray& blob : blobs)
        bytes.append(blob);
    return bytes;
}

// The offset is the last field of an entry, 12 bytes in, so entry 1 is read at 34. i must be below
// the number of entries.
uint32_t iconEntryOffset(const QByteArray& file, int i) {
    const auto* p = reinterpret_cast<const uint8_t*>(file.constData()) + 6 + 16 * i + 12;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace korvane::test
