#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QFile;

namespace korvane {

class ByteView;
class RasterImage;

// The engine's own PNG reader. One object serves one load: the reader table (and the icon reader
// for PNG icon entries) creates it, calls load or loadFile once and drops it.
//
// The result says whether the data was taken as PNG (the signature matched), not whether an
// image came out of it: callers look at image.hasImage() for that. Decoding failures after a
// matching signature leave the image empty and still return true, so that no other reader is
// offered a file that is plainly PNG.
//
// The reader never writes into the bytes it is given, and treats them as hostile: every read is
// bounds-checked, sizes are checked before anything is allocated, and it never loops on a chunk.
class PngReader {
  public:
    PngReader();
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Whether data that starts with these bytes is PNG: the eight bytes of the signature.
    static bool recognises(const ByteView& head);

    // Reads PNG data held in memory.
    bool load(const uint8_t* data, size_t length, RasterImage& image);
    // Reads length bytes of bytes starting at index offset. A range that does not lie inside
    // the array is not PNG data: false.
    bool load(const QByteArray& bytes, RasterImage& image, int32_t offset, int32_t length);
    // Reads an open file chunk by chunk. The file's position moves; the file is not closed.
    bool loadFile(QFile& file, RasterImage& image);

  private:
    class ChunkSource;
    class StreamSource;
    class FileSource;
    struct Chunk;

    bool readChunks(ChunkSource& source, uint64_t dataSize);
    bool readHeader(const Chunk& chunk);
    bool readPalette(const Chunk& chunk);
    void readTransparency(const Chunk& chunk);
    bool appendImageData(const Chunk& chunk, uint64_t dataSize);
    bool checkCrc(const Chunk& chunk) const;
    bool decodeImage();

    RasterImage* m_image = nullptr;
    bool m_zlibFound = false;

    // Header fields; m_colourType is 0 until a header is read, as the chunk order is free.
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_bitDepth = 0;
    uint8_t m_colourType = 0;
    uint8_t m_interlace = 0;
    uint64_t m_expectedSize = 0;

    // PLTE as stored: red, green, blue per entry.
    std::vector<uint8_t> m_palette;
    // Transparency: whether a usable tRNS was read, for which colour type, its 16-bit key
    // samples (grey in the first) and, for palettes, the alpha of every entry.
    bool m_hasTransparency = false;
    uint8_t m_transparencyColourType = 0;
    std::array<uint16_t, 3> m_key{};
    std::array<uint8_t, 256> m_paletteAlpha{};

    // Gathered IDAT bytes, and the room the gathering buffer would have: the zero bytes past
    // the data let the inflate finish a stream that was cut short inside its final block.
    std::vector<uint8_t> m_idat;
    uint64_t m_idatCapacity = 0;
};

} // namespace korvane
