/*
 * Turns a bitmap header, its colour table and its pixel rows into a QImage without unpacking
 * pixels itself. readHeader takes size, depth and compression from the header and works out where
 * the colour table ends; decodePacked uses that length to split one block into the two parts
 * decode expects. decode checks the sides and the amount of row data, then either reads an
 * embedded JPEG or PNG or puts a file header in front and hands the whole to ImageReaderSupport.
 * Failures come back as a null image.
 */
#include "graphics/DibDecoder.h"

#include "graphics/ImageLimits.h"
#include "graphics/ImageReaderSupport.h"
#include "graphics/Picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace korvane {

namespace {

constexpr qsizetype kCoreHeader = 12;
constexpr qsizetype kInfoHeader = 40;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kJpeg = 4;
constexpr uint32_t kPng = 5;
constexpr uint32_t kAlphaBitFields = 6;

uint32_t u32(QByteArrayView d, qsizetype at) {
    return qFromLittleEndian<uint32_t>(d.data() + at);
}
uint16_t u16(QByteArrayView d, qsizetype at) {
    return qFromLittleEndian<uint16_t>(d.data() + at);
}

struct Header {
    int64_t width = 0;
    int64_t height = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    qsizetype infoLength = -1;
};

// infoLength starts at -1 and is set only once the fields have been read, so an early return means
// a refused header. The length is computed from the fields and not compared with data.size();
// callers must do that before they slice or copy.
Header readHeader(QByteArrayView data) {
    Header h;
    if (data.size() < 4) return h;
    const uint32_t size = u32(data, 0);
    if (size == kCoreHeader) {
        if (data.size() < kCoreHeader) return h;
        h.width = u16(data, 4);
        h.height = int16_t(u16(data, 6));
        h.bitCount = u16(data, 10);
        const qsizetype colours = h.bitCount <= 8 ? qsizetype(1) << h.bitCount : 0;
        h.infoLength = kCoreHeader + colours * 3;
    } else if (size >= kInfoHeader && size <= 1024) {
        if (data.size() < kInfoHeader) return h;
        h.width = int32_t(u32(data, 4));
        h.height = int32_t(u32(data, 8));
        h.bitCount = u16(data, 14);
        h.compression = u32(data, 16);
        const uint32_t used = u32(data, 32);
        qsizetype colours = h.bitCount <= 8 ? qsizetype(1) << h.bitCount : 0;
        if (used != 0) {
            // A colour table longer than the depth can index is refused rather than read.
            if (used > 256) return h;
            colours = used;
        }
        // Channel masks follow a 40-byte header as extra words, while longer headers hold them
        // within their own size. A 16-bit picture with compression 3 and no stated colour count
        // gets 40 + 12 + 0 = 52.
        qsizetype masks = 0;
        if (size == kInfoHeader && h.compression == kBitFields) masks = 12;
        if (size == kInfoHeader && h.compression == kAlphaBitFields) masks = 16;
        h.infoLength = qsizetype(size) + masks + colours * 4;
    }
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
        h.bitCount != 24 && h.bitCount != 32 && !(h.bitCount == 0 && h.compression >= kJpeg))
        h.infoLength = -1;
    return h;
}

// A picture compressed as a whole file (JPEG or PNG inside a bitmap header).
QImage decodeEmbedded(QByteArrayView bits) {
    QByteArray copy(bits.data(), bits.size());
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(int(imaging::kMaxImageBytes / (1024 * 1024)));
    // The size comes from the embedded file's own header, before its pixels are decoded. It needs
    // its own check because it need not agree with the outer bitmap header.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > DibDecoder::kMaxSide ||
        size.height() > DibDecoder::kMaxSide)
        return {};
    return reader.read();
}

} // namespace

qsizetype DibDecoder::infoLength(QByteArrayView data) {
    return readHeader(data).infoLength;
}

QImage DibDecoder::decodePacked(QByteArrayView data) {
    const qsizetype info = infoLength(data);
    // first and sliced require a length within the data, so both bounds are tested before the
    // split.
    if (info < 0 || info > data.size()) return {};
    return decode(data.first(info), data.sliced(info));
}

QImage DibDecoder::decode(QByteArrayView info, QByteArrayView bits) {
    const Header h = readHeader(info);
    if (h.infoLength < 0 || h.infoLength > info.size()) return {};
    // A negative height marks rows stored from the top. In 64 bits even -2147483648 can be negated
    // without overflow.
    const int64_t rows = h.height < 0 ? -h.height : h.height;
    if (h.width < 1 || rows < 1 || h.width > kMaxSide || rows > kMaxSide) return {};
    if (h.compression == kJpeg || h.compression == kPng) return decodeEmbedded(bits);
    // Uncompressed rows must all be there; a run-length bitmap must at least reach a fair part
    // of its picture, so that a few bytes cannot ask for a large one.
    const int64_t rowBytes = ImageReaderSupport::bitmapRowBytes(h.bitCount, h.width);
    if (rowBytes <= 0) return {};
    const bool runLength = h.compression == 1 || h.compression == 2;
    if (!runLength && bits.size() < rowBytes * rows) return {};
    if (runLength && !imaging::dataCanFillImage(h.width, rows, uint64_t(bits.size()) * 64,
                                                uint64_t(h.width * rows * 4)))
        return {};

    // A bitmap file around the header and rows, for the platform's bitmap decoder.
    const qsizetype fileHeader = 14;
    // info may be longer than the measured header; copying the surplus would push the rows away
    // from the offset written below.
    const qsizetype used = h.infoLength;
    const qsizetype total = fileHeader + used + bits.size();
    QByteArray file(total, '\0');
    char* out = file.data();
    out[0] = 'B';
    out[1] = 'M';
    qToLittleEndian<uint32_t>(uint32_t(total), out + 2);
    // Offset of the pixel rows within the file: 14 + 40 = 54 for a 40-byte header without masks or
    // colours.
    qToLittleEndian<uint32_t>(uint32_t(fileHeader + used), out + 10);
    std::memcpy(out + fileHeader, info.data(), size_t(used));
    if (!bits.isEmpty()) std::memcpy(out + fileHeader + used, bits.data(), size_t(bits.size()));
    const auto picture = ImageReaderSupport::pictureFromBytes(
        reinterpret_cast<const uint8_t*>(file.constData()), file.size());
    if (!picture) return {};
    return picture->image();
}

} // namespace korvane
