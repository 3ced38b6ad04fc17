/*
 * Turns lists of pixels into RasterImage objects and back, and takes PNG files apart down to their
 * unfiltered rows. RasterImage stores its bottom row first while the lists here start at the top,
 * so both conversions flip the rows. For PNG data, writtenChunks splits the file, chunkData picks
 * out the header and image data, and decodeRows inflates them and undoes the filters row by row.
 */
#pragma once

// Images built pixel by pixel, and a look inside PNG files the engine writes.

#include "core/ZlibLibrary.h"
#include "graphics/PngUnfilter.h"
#include "graphics/RasterImage.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace korvane::test {

// An image of stored (premultiplied) pixels 0xAARRGGBB given top row first.
inline std::unique_ptr<RasterImage> imageFromPixels(int32_t width, int32_t height,
                                                    const std::vector<uint32_t>& topDown,
                                                    bool alpha = true, int32_t imageType = 7) {
    // topDown must hold at least width times height pixels. If create fails, the caller gets the
    // raster without pixels, not a null pointer.
    auto raster = std::make_unique<RasterImage>();
    if (!raster->create(width, height)) return raster;
    // List row y goes to stored row height - 1 - y: in an image 3 rows high, row 0 lands in stored
    // row 2.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(raster->bits() + size_t(height - 1 - y) * size_t(raster->rowBytes()),
                    topDown.data() + size_t(y) * size_t(width), size_t(width) * 4);
    raster->setHasAlpha(alpha);
    raster->setImageType(imageType);
    return raster;
}

// The stored pixels, top row first, as 0xAARRGGBB.
inline std::vector<uint32_t> pixelsOf(const RasterImage& raster) {
    std::vector<uint32_t> out(size_t(raster.width()) * size_t(raster.height()));
    // The same flip in reverse, so an image made by imageFromPixels reads back in the order it was
    // given.
    for (int32_t y = 0; y < raster.height(); ++y)
        std::memcpy(out.data() + size_t(y) * size_t(raster.width()),
                    raster.bits() + size_t(raster.height() - 1 - y) * size_t(raster.rowBytes()),
                    size_t(raster.rowBytes()));
    return out;
}

struct WrittenChunk {
    QByteArray type;
    QByteArray data;
};

// The chunks of a PNG file in order; stops at the first chunk that does not fit.
inline std::vector<WrittenChunk> writtenChunks(const QByteArray& file) {
    std::vector<WrittenChunk> found;
    // Chunks start after the 8-byte signature, and each has 12 bytes around its data: length, type
    // and checksum. A 13-byte IHDR at 8 has its data at 16 and the next chunk at 33. The checksum
    // is skipped, not verified.
    for (qsizetype pos = 8; pos + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(file.constData() + pos);
        // The length is big-endian. The top byte is made unsigned before its shift, as a value of
        // 128 or more would otherwise reach the sign bit.
        const qsizetype length = qsizetype(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
        if (pos + 12 + length > file.size()) break;
        found.push_back({file.mid(pos + 4, 4), file.mid(pos + 8, length)});
        pos += length + 12;
    }
    return found;
}

// Gives the first chunk of that type. A missing chunk and one without data both come back empty;
// hasChunk tells them apart.
inline QByteArray chunkData(const std::vector<WrittenChunk>& chunks, const char* type) {
    for (const WrittenChunk& chunk : chunks)
        if (chunk.type == type) return chunk.data;
    return {};
}

inline bool hasChunk(const std::vector<WrittenChunk>& chunks, const char* type) {
    for (const WrittenChunk& chunk : chunks)
        if (chunk.type == type) return true;
    return false;
}

// The image data of a written 8-bit, non-interlaced file: each row's filter type byte and its
// unfiltered samples.
struct DecodedRows {
    std::vector<uint8_t> filterTypes;
    std::vector<std::vector<uint8_t>> rows;
};
// Expects a full IHDR and the whole image data in the first IDAT, as chunkData returns no later
// ones.
inline DecodedRows decodeRows(const QByteArray& file) {
    const auto chunks = writtenChunks(file);
    const QByteArray ihdr = chunkData(chunks, "IHDR");
    const QByteArray idat = chunkData(chunks, "IDAT");
    const auto* h = reinterpret_cast<const uint8_t*>(ihdr.constData());
    const uint32_t width = uint32_t(h[0]) << 24 | h[1] << 16 | h[2] << 8 | h[3];
    const uint32_t height = uint32_t(h[4]) << 24 | h[5] << 16 | h[6] << 8 | h[7];
    // Colour type 6 is RGBA and 2 is RGB; other types are read as one sample a pixel.
    const size_t channels = h[9] == 6 ? 4 : h[9] == 2 ? 3 : 1;
    const size_t rowLength = width * channels;
    // Each row has one filter byte before its samples: 3 rows of 2 RGBA pixels take 3 * (8 + 1) =
    // 27 bytes.
    std::vector<uint8_t> raw(height * (rowLength + 1));
    size_t length = raw.size();
    ZlibLibrary::instance().uncompress(raw.data(), length,
                                       reinterpret_cast<const uint8_t*>(idat.constData()),
                                       size_t(idat.size()));
    DecodedRows out;
    // PNG filters treat the row above the first one as zeros.
    std::vector<uint8_t> prior(rowLength, 0);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = raw.data() + y * (rowLength + 1);
        out.filterTypes.push_back(row[0]);
        // The row is unfiltered in place, and only then copied out and kept as prior, because the
        // next row's filter refers to finished samples, not filtered ones. With 8-bit samples,
        // channels is also the byte distance to the pixel on the left.
        png::unfilterRow(row[0], row + 1, prior.data(), rowLength, channels);
        out.rows.emplace_back(row + 1, row + 1 + rowLength);
        prior = out.rows.back();
    }
    return out;
}

} // namespace korvane::test
