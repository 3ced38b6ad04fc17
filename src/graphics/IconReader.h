#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace korvane {

class ByteView;
class Picture;
class RasterImage;

// Icon (.ico) and cursor (.cur) files into the engine's image: the entry that best fits a wanted
// size and depth is decoded, its transparency taken from its alpha channel or its AND mask; PNG
// entries go to the PNG reader. After a load the members describe every entry of the directory.
// The caller's bytes are only read.
class IconReader {
  public:
    // Whether data that starts with these bytes can be an icon or cursor file: a directory
    // header with reserved 0, type 1 (icon) or 2 (cursor) and at least one entry.
    static bool recognises(const ByteView& head);

    // index is the 1-based entry number; an index outside the directory gives 0 (False).
    int32_t width(int32_t index) const;  // 256 for a stored 0
    int32_t height(int32_t index) const; // 256 for a stored 0
    bool isPngEntry(int32_t index) const;
    int32_t bitDepth(int32_t index) const;
    int32_t entryCount() const { return int32_t(m_entries.size()); }
    // Palette entries of an entry of up to 8 bits per pixel, from the size of its data.
    int32_t colourCount(int32_t index) const;
    // Where the colour bits of a bitmap entry start, from the icon's first byte.
    int64_t colourByteOffset(int32_t index) const;
    // The hot spot of a cursor entry as the file gives it (0 for icons).
    int32_t hotspotX(int32_t index) const;
    int32_t hotspotY(int32_t index) const;
    // 1 for an icon file, 2 for a cursor file, 0 before a successful load.
    int32_t fileType() const { return m_type; }

    // True when the length bytes from offset (0: to the end of the array) are an icon or
    // cursor file. With an image the best entry for the wanted size (below 1 counts as 32) and
    // depth is decoded into it; an entry that cannot be decoded leaves image empty but the
    // result True. Without image only the directory is read. False leaves image alone.
    bool load(const QByteArray& bytes, int32_t desiredWidth, int32_t desiredHeight,
              RasterImage* image, int32_t offset, int32_t length, int32_t desiredBitDepth);

    // Converts an icon or cursor picture (colour and mask) into image.
    bool convertPicture(const Picture& picture, RasterImage& image);

  private:
    struct Entry {
        uint8_t width = 0;
        uint8_t height = 0;
        uint16_t planes = 1; // 255 marks a PNG entry
        uint16_t bitCount = 0;
        uint32_t bytesInResource = 0;
        uint32_t imageOffset = 0;
        uint32_t headerSize = 0; // of a bitmap entry's image header
        uint16_t hotspotX = 0;
        uint16_t hotspotY = 0;
    };

    const Entry* entry(int32_t index) const;
    int64_t colourBytesSize(int32_t index) const;
    int64_t maskBytesSize(int32_t index) const;
    int64_t maskOffset(int32_t index) const;
    int32_t bestMatch(int32_t desiredWidth, int32_t desiredHeight, int32_t desiredBitDepth) const;
    bool validatePngEntry(const ByteView& view, Entry& item) const;
    bool decodeBitmapEntry(const ByteView& view, int32_t index, RasterImage& image) const;

    std::vector<Entry> m_entries;
    int32_t m_type = 0;
};

} // namespace korvane
