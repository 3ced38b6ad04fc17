#pragma once

#include "graphics/PngRowFilter.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace korvane {

class RasterImage;

// The engine's PNG encoder. It writes the smallest colour type that keeps the picture: 8-bit
// grey or palette for up to 256 distinct pixel values, else RGB (with one key colour when the
// only transparency is full transparency) or RGBA. Every file holds the signature, IHDR, PLTE
// (palette only), tRNS (when there is transparency to record), one IDAT and IEND. Compression
// and CRCs come from the system's zlib; without it nothing is written. One object serves one
// write.
class PngWriter {
  public:
    // Writes image as a PNG file into the named file (created or replaced) or, with an empty
    // fileName, into out (replaced by exactly the file's bytes). False without a picture,
    // without zlib or when the file cannot be created, leaving out as it was; False after
    // a later failure, with out emptied or the partly written file removed.
    bool write(const RasterImage& image, const QString& fileName, QByteArray& out);

  private:
    bool reduceColours(const RasterImage& image, bool alphaFlag);
    bool prepareTrueColour(const RasterImage& image, bool alphaFlag);
    bool chooseGreyKey(const std::vector<int32_t>& colors, int32_t transparentEntries);
    bool encodeImageData(QByteArray& png, int32_t width, int32_t height);
    void writeHeader(QByteArray& png, int32_t width, int32_t height) const;
    void writePalette(QByteArray& png) const;
    void writeTransparency(QByteArray& png) const;
    static void appendChunk(QByteArray& png, const char* type, const uint8_t* data, size_t length);

    png::FilterChoice m_filterMethod = png::FilterChoice::Default;
    std::vector<uint8_t> m_paletteData; // red, green, blue per palette entry
    std::vector<uint8_t> m_alphaData;   // the alphas of the leading non-opaque palette entries
    std::vector<uint8_t> m_pixelData;   // samples in PNG order, top row first, no padding
    int32_t m_keyColor = -1;
    int32_t m_colorType = 0;
};

} // namespace korvane
