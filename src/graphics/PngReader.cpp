#include "graphics/PngReader.h"

#include "core/ZlibLibrary.h"
#include "graphics/ByteView.h"
#include "graphics/ImageLimits.h"
#include "graphics/Inflater.h"
#include "graphics/PngPixelConverter.h"
#include "graphics/PngUnfilter.h"
#include "graphics/RasterImage.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace korvane {

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

constexpr uint32_t chunkType(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}
constexpr uint32_t kIHDR = chunkType("IHDR");
constexpr uint32_t kPLTE = chunkType("PLTE");
constexpr uint32_t kTRNS = chunkType("tRNS");
constexpr uint32_t kIDAT = chunkType("IDAT");
constexpr uint32_t kIEND = chunkType("IEND");

uint32_t readBigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

bool signatureMatches(const uint8_t* bytes) {
    return std::memcmp(bytes, kSignature, 8) == 0;
}

// The interlace passes: start row, start column, row step, column step. The last entry is the
// single pass of an image that is not interlaced.
struct Pass {
    int32_t startRow, startColumn, rowStep, columnStep;
};
constexpr Pass kPasses[8] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                             {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}, {0, 0, 1, 1}};

int32_t passExtent(int32_t size, int32_t start, int32_t step) {
    return size / step + (start < size % step ? 1 : 0);
}

int bitsPerPixel(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
    case 2:
        return 3 * depth;
    case 4:
        return 2 * depth;
    case 6:
        return 4 * depth;
    default:
        return depth;
    }
}

// The decompressed data of one decode. Pages of the size of a picture are costly to get from the
// system for every load (each is cleared and mapped anew), so a thread keeps the last buffer of
// up to kKeptBytes for its next decode; larger ones go back at once.
class InflateBuffer {
  public:
    explicit InflateBuffer(uint64_t size) {
        if (size <= kept().capacity) std::swap(m_storage, kept());
        if (size > m_storage.capacity) {
            m_storage = {};
            m_storage.data.reset(new (std::nothrow) uint8_t[size]);
            m_storage.capacity = m_storage.data ? size : 0;
        }
    }
    ~InflateBuffer() {
        if (m_storage.capacity <= kKeptBytes && m_storage.capacity > kept().capacity)
            std::swap(m_storage, kept());
    }
    InflateBuffer(const InflateBuffer&) = delete;
    InflateBuffer& operator=(const InflateBuffer&) = delete;

    explicit operator bool() const { return m_storage.data != nullptr; }
    uint8_t* get() const { return m_storage.data.get(); }

  private:
    static constexpr uint64_t kKeptBytes = uint64_t(48) << 20;
    struct Storage {
        std::unique_ptr<uint8_t[]> data;
        uint64_t capacity = 0;
    };
    static Storage& kept() {
        thread_local Storage storage;
        return storage;
    }
    Storage m_storage;
};

uint64_t rowBytes(int64_t pixels, int bitsPerPixel) {
    return (uint64_t(pixels) * uint64_t(bitsPerPixel) + 7) / 8;
}

} // namespace

struct PngReader::Chunk {
    uint32_t length = 0;
    uint32_t type = 0;
    // The four type bytes followed by the data: what the CRC covers.
    const uint8_t* typeAndData = nullptr;
    const uint8_t* data = nullptr;
    uint32_t storedCrc = 0;
};

// Hands out the chunks that follow the signature, one at a time. A chunk is handed out only when
// its length field, type, data and CRC all lie inside the data; otherwise the walk ends there.
class PngReader::ChunkSource {
  public:
    virtual ~ChunkSource() = default;
    virtual bool next(Chunk& chunk) = 0;
};

class PngReader::StreamSource : public ChunkSource {
  public:
    StreamSource(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}

    bool next(Chunk& chunk) override {
        if (m_length - m_position < 12) return false;
        const uint8_t* header = m_data + m_position;
        const uint32_t length = readBigEndian32(header);
        // A length of 2^31 or more is negative in the format's own terms: never a real chunk.
        if (length > uint32_t(INT32_MAX) || length > m_length - m_position - 12) return false;
        chunk.length = length;
        chunk.type = readBigEndian32(header + 4);
        chunk.typeAndData = header + 4;
        chunk.data = header + 8;
        chunk.storedCrc = readBigEndian32(header + 8 + length);
        m_position += size_t(length) + 12;
        return true;
    }

  private:
    const uint8_t* m_data;
    size_t m_length;
    size_t m_position = 8;
};

class PngReader::FileSource : public ChunkSource {
  public:
    FileSource(QFile& file, uint64_t size) : m_file(file), m_size(size) {}

    bool next(Chunk& chunk) override {
        if (m_size - m_position < 12) return false;
        uint8_t header[8];
        if (m_file.read(reinterpret_cast<char*>(header), 8) != 8) return false;
        const uint32_t length = readBigEndian32(header);
        if (length > uint32_t(INT32_MAX) || length > m_size - m_position - 12) return false;
        // The size was checked against the file's, so the buffer never outgrows the file.
        m_buffer.resize(size_t(length) + 4);
        std::memcpy(m_buffer.data(), header + 4, 4);
        uint8_t crc[4];
        if (m_file.read(reinterpret_cast<char*>(m_buffer.data() + 4), length) != qint64(length) ||
            m_file.read(reinterpret_cast<char*>(crc), 4) != 4)
            return false;
        chunk.length = length;
        chunk.type = readBigEndian32(header + 4);
        chunk.typeAndData = m_buffer.data();
        chunk.data = m_buffer.data() + 4;
        chunk.storedCrc = readBigEndian32(crc);
        m_position += uint64_t(length) + 12;
        return true;
    }

  private:
    QFile& m_file;
    uint64_t m_size;
    uint64_t m_position = 8;
    std::vector<uint8_t> m_buffer;
};

PngReader::PngReader() = default;
PngReader::~PngReader() = default;

bool PngReader::recognises(const ByteView& head) {
    const uint8_t* signature = head.at(0, 8);
    return signature != nullptr && signatureMatches(signature);
}

bool PngReader::load(const uint8_t* data, size_t length, RasterImage& image) {
    if (data == nullptr || !recognises(ByteView(data, length))) return false;
    // The bridge declines PNG, so PNG data is always decoded here.
    m_image = &image;
    StreamSource source(data, length);
    readChunks(source, length);
    m_image = nullptr;
    return true;
}

bool PngReader::load(const QByteArray& bytes, RasterImage& image, int32_t offset, int32_t length) {
    if (offset < 0 || length < 0 || int64_t(offset) + length > bytes.size()) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    return load(data + offset, size_t(length), image);
}

bool PngReader::loadFile(QFile& file, RasterImage& image) {
    const qint64 size = file.size();
    uint8_t signature[8];
    if (size < 8 || !file.seek(0) || file.read(reinterpret_cast<char*>(signature), 8) != 8 ||
        !recognises(ByteView(signature, 8)))
        return false;
    m_image = &image;
    FileSource source(file, uint64_t(size));
    readChunks(source, uint64_t(size));
    m_image = nullptr;
    return true;
}

bool PngReader::readChunks(ChunkSource& source, uint64_t dataSize) {
    // Nothing of an earlier load on the same object carries over.
    m_width = m_height = 0;
    m_bitDepth = m_colourType = m_interlace = 0;
    m_expectedSize = 0;
    m_palette.clear();
    m_hasTransparency = false;

    // Stored CRCs are checked only with the system's zlib present, which supplies crc32.
    m_zlibFound = ZlibLibrary::instance().available();
    m_idat.clear();
    m_idatCapacity = dataSize / 2 + 1;

    bool error = false;
    Chunk chunk;
    for (bool walking = true; walking;) {
        // Data that ends without IEND, or a chunk that runs past the end, ends the walk
        // without an image.
        if (!source.next(chunk)) {
            error = true;
            break;
        }
        if (!m_zlibFound) chunk.storedCrc = 0;
        if (chunk.length < 1) {
            walking = chunk.type != kIEND;
            continue;
        }
        switch (chunk.type) {
        case kIHDR:
            error = !readHeader(chunk);
            walking = !error;
            break;
        case kPLTE:
            error = !readPalette(chunk);
            walking = !error;
            break;
        case kTRNS:
            readTransparency(chunk);
            break;
        case kIDAT:
            error = !appendImageData(chunk, dataSize);
            walking = !error;
            break;
        case kIEND:
            walking = false;
            break;
        default:
            break;
        }
    }
    if (error || m_idat.empty() || m_expectedSize == 0) {
        m_idat.clear();
        return false;
    }
    return decodeImage();
}

bool PngReader::checkCrc(const Chunk& chunk) const {
    if (chunk.storedCrc == 0) return true;
    const uint32_t crc =
        ZlibLibrary::instance().crc32(0, chunk.typeAndData, size_t(chunk.length) + 4);
    return crc != 0 && crc == chunk.storedCrc;
}

bool PngReader::readHeader(const Chunk& chunk) {
    if (!checkCrc(chunk) || chunk.length < 13) return false;
    const uint8_t* d = chunk.data;
    const auto width = int32_t(readBigEndian32(d));
    const auto height = int32_t(readBigEndian32(d + 4));
    const uint8_t depth = d[8];
    const uint8_t colourType = d[9];
    if (width < 1 || height < 1 || d[10] != 0 || d[11] != 0) return false;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
    if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 && colourType != 6)
        return false;
    if (d[12] > 1) return false;
    // Pairings the format forbids (colour with fewer than 8 bits a sample, palettes of 16 bits)
    // have no sensible pixel layout and are refused.
    if ((colourType == 2 || colourType == 4 || colourType == 6) && depth < 8) return false;
    if (colourType == 3 && depth == 16) return false;
    // The size limit first: it bounds both sides, so the product below cannot overflow.
    if (!imaging::imageSizeAllowed(width, height) || int64_t(width) * 32 * height > INT32_MAX)
        return false;

    const int bpp = bitsPerPixel(colourType, depth);
    uint64_t expected = 0;
    if (d[12] == 0) {
        expected = (rowBytes(width, bpp) + 1) * uint64_t(height);
    } else {
        for (int p = 0; p < 7; ++p) {
            const Pass& pass = kPasses[p];
            const int32_t passWidth = passExtent(width, pass.startColumn, pass.columnStep);
            const int32_t passHeight = passExtent(height, pass.startRow, pass.rowStep);
            // A pass without columns still stores a filter byte for each of its rows.
            expected += (rowBytes(passWidth, bpp) + 1) * uint64_t(passHeight);
        }
    }
    m_width = width;
    m_height = height;
    m_bitDepth = depth;
    m_colourType = colourType;
    m_interlace = d[12];
    m_expectedSize = expected;
    return true;
}

bool PngReader::readPalette(const Chunk& chunk) {
    if (m_colourType == 0 || m_colourType == 4) return true;
    if (!checkCrc(chunk) || chunk.length % 3 != 0) return false;
    m_palette.assign(chunk.data, chunk.data + chunk.length);
    return true;
}

void PngReader::readTransparency(const Chunk& chunk) {
    if (m_colourType > 3 || !checkCrc(chunk)) return;
    const uint8_t* d = chunk.data;
    m_hasTransparency = false;
    m_transparencyColourType = m_colourType;
    switch (m_colourType) {
    case 0:
        if (chunk.length < 2) return;
        m_key = {uint16_t(d[0] << 8 | d[1]), 0, 0};
        break;
    case 2:
        if (chunk.length < 6) return;
        m_key = {uint16_t(d[0] << 8 | d[1]), uint16_t(d[2] << 8 | d[3]),
                 uint16_t(d[4] << 8 | d[5])};
        break;
    case 3:
        // Entries the chunk does not reach are opaque.
        m_paletteAlpha.fill(255);
        std::copy_n(d, std::min<size_t>(chunk.length, 256), m_paletteAlpha.begin());
        break;
    default:
        return;
    }
    m_hasTransparency = true;
}

bool PngReader::appendImageData(const Chunk& chunk, uint64_t dataSize) {
    if (!checkCrc(chunk)) return false;
    // The room of the gathering buffer grows in steps: to what the chunks hold plus a quarter of
    // the data and one byte. Only its size is kept: the room past the data counts as zero bytes,
    // which let the inflate finish a stream cut short inside its final block, so these steps
    // decide how far such a picture decodes.
    const uint64_t gathered = m_idat.size();
    const bool grows = gathered + chunk.length > m_idatCapacity - 1;
    if (grows) m_idatCapacity = gathered + chunk.length + dataSize / 4 + 1;
    // Room is taken in the same steps, but never more than the data itself, which bounds what
    // the chunks can bring.
    if (grows || m_idat.empty()) m_idat.reserve(size_t(std::min(m_idatCapacity, dataSize)));
    m_idat.insert(m_idat.end(), chunk.data, chunk.data + chunk.length);
    return true;
}

bool PngReader::decodeImage() {
    const int bpp = bitsPerPixel(m_colourType, m_bitDepth);
    const size_t leftDistance = size_t(std::max(1, bpp / 8));
    const uint64_t fullStride = rowBytes(m_width, bpp) + 1;

    // A stream can give at most so many bytes for its size; rows past that are known to be zero
    // and are not held in memory, so a header alone never makes the reader allocate much more
    // than its input.
    const uint64_t zeroTail = m_idatCapacity - m_idat.size();
    const uint64_t reachable = Inflater::maxOutputFor(m_idat.size() + zeroTail);
    if (!imaging::dataCanFillImage(m_width, m_height, reachable, m_expectedSize)) return false;
    const uint64_t bufferSize = std::min(m_expectedSize, reachable + fullStride);
    // Left uninitialised: the decompressors write from the start, and what they leave after
    // their last byte is cleared below.
    InflateBuffer inflated(bufferSize);
    if (!inflated) return false;

    // The own inflater serves every stream: it is faster than the system's zlib on every kind of
    // stream and accepts everything zlib accepts, so the pixels are the same either way.
    Inflater inflater;
    const bool ok = inflater.inflate(inflated.get(), size_t(bufferSize), m_idat.data(),
                                     m_idat.size(), size_t(zeroTail));
    const size_t produced = inflater.produced();
    std::vector<uint8_t>().swap(m_idat);
    if (!ok) return false;
    // A stream that ends early leaves zero bytes, which decode as rows of filter type 0.
    std::memset(inflated.get() + produced, 0, size_t(bufferSize) - produced);

    PngPixelConverter converter(m_colourType, m_bitDepth);
    if (m_colourType == 0 && m_bitDepth <= 8) {
        const int levels = (1 << m_bitDepth) - 1;
        std::array<uint32_t, 256> lookup{};
        for (int sample = 0; sample <= levels; ++sample) {
            const uint32_t grey = uint32_t((255 / levels) * sample);
            const bool keyed =
                m_hasTransparency && m_transparencyColourType == 0 && m_key[0] == sample;
            lookup[sample] = PngPixelConverter::premultiplied(grey, grey, grey, keyed ? 0 : 255);
        }
        converter.setLookup(lookup, 256);
    } else if (m_colourType == 3) {
        std::array<uint32_t, 256> lookup{};
        int entries = 256;
        std::array<uint8_t, 768> colours{};
        if (m_palette.empty()) {
            // No PLTE: black, with white as the second entry of a two-colour image.
            if (m_bitDepth == 1) std::fill_n(colours.begin() + 3, 3, 255);
        } else {
            entries = int(std::min<size_t>(m_palette.size() / 3, 256));
            std::copy_n(m_palette.begin(), entries * 3, colours.begin());
        }
        const bool useAlpha = m_hasTransparency && m_transparencyColourType == 3;
        for (int i = 0; i < 256; ++i)
            lookup[i] = PngPixelConverter::premultiplied(colours[i * 3], colours[i * 3 + 1],
                                                         colours[i * 3 + 2],
                                                         useAlpha ? m_paletteAlpha[i] : 255);
        converter.setLookup(lookup, entries);
    }
    const bool keyed = m_hasTransparency && m_transparencyColourType == m_colourType &&
                       (m_colourType == 0 || m_colourType == 2);
    if (keyed) converter.setColourKey(m_key[0], m_key[1], m_key[2]);

    if (!m_image->create(m_width, m_height)) return false;

    uint8_t* const pixels = m_image->bits();
    const size_t scan = size_t(m_width) * 4;
    // Rows that lie past the inflated data are all zero, with filter type 0.
    const std::vector<uint8_t> zeroRow(size_t(fullStride), 0);
    uint8_t* const buffer = inflated.get();
    uint64_t offset = 0;
    const bool interlaced = m_interlace == 1;
    bool converted = true;
    for (int p = interlaced ? 0 : 7; p < (interlaced ? 7 : 8) && converted; ++p) {
        const Pass& pass = kPasses[p];
        const int32_t passWidth = passExtent(m_width, pass.startColumn, pass.columnStep);
        const int32_t passHeight = passExtent(m_height, pass.startRow, pass.rowStep);
        if (passWidth == 0 || passHeight == 0) continue;
        const uint64_t stride = rowBytes(passWidth, bpp) + 1;
        const uint8_t* prior = zeroRow.data() + 1;
        for (int32_t r = 0; r < passHeight; ++r, offset += stride) {
            const uint8_t* row = zeroRow.data();
            if (offset + stride <= bufferSize) {
                uint8_t* stored = buffer + offset;
                // An unknown filter type leaves the row as stored in a plain image, and spoils
                // an interlaced one.
                if (!png::unfilterRow(stored[0], stored + 1, prior, size_t(stride - 1),
                                      leftDistance) &&
                    interlaced) {
                    converted = false;
                    break;
                }
                row = stored;
            }
            prior = row + 1;
            const int32_t y = pass.startRow + r * pass.rowStep;
            uint8_t* dst = pixels + size_t(m_height - 1 - y) * scan + size_t(pass.startColumn) * 4;
            if (!converter.convertRow(row + 1, passWidth, dst, size_t(pass.columnStep) * 4)) {
                converted = false;
                break;
            }
        }
    }
    if (!converted) {
        m_image->clear();
        return false;
    }
    m_image->setHasAlpha(m_colourType == 4 || m_colourType == 6 ||
                         (m_hasTransparency && m_transparencyColourType == m_colourType));
    m_image->setImageType(10);
    return true;
}

} // namespace korvane
