/*
 * Reads icon and cursor files, and converts icon Pictures, into bottom-up images of four bytes a
 * pixel. Loading first checks the whole directory and only then stores it in m_entries and m_type,
 * which the size, depth and offset queries and the decoder work from. If an image is wanted, the
 * entry nearest the desired size and depth is chosen and goes either to PngReader or to the bitmap
 * decoder. Both bitmap entries and Pictures take transparency from their alpha when any of it is
 * non-zero, and otherwise from the AND mask.
 */
#include "graphics/IconReader.h"

#include "graphics/ByteView.h"
#include "graphics/ImageReaderSupport.h"
#include "graphics/Picture.h"
#include "graphics/PixelRows.h"
#include "graphics/PngReader.h"
#include "graphics/RasterImage.h"

#include <QImage>

#include <cstdlib>
#include <cstring>

namespace korvane {

namespace {

constexpr int64_t kDirectoryHeaderBytes = 6;
constexpr int64_t kDirectoryEntryBytes = 16;
// Kept in an entry's planes field to mark PNG data; bitmap entries have 1 there.
constexpr uint16_t kPngMarker = 255;
// A PNG has these two letters at bytes 14 and 15, where a bitmap header keeps its bit count. One
// 16-bit read there, low byte first, therefore tells the two kinds apart.
constexpr uint16_t kIhdrTail = 0x5244; // "DR", the end of the PNG header chunk's type
constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// The score to beat at the start of a search; a candidate must be strictly below it.
constexpr int32_t kBestScoreStart = 10000;

// A directory byte cannot hold 256, so 0 stands for it.
int32_t sizeOrFull(uint8_t stored) {
    return stored == 0 ? 256 : stored;
}

// Image types of an icon or cursor picture, by where its transparency came from.
int32_t maskType(bool isIcon) {
    return isIcon ? 3 : 5;
}
int32_t alphaType(bool isIcon) {
    return isIcon ? 8 : 12;
}

// Applies an AND mask to opaque colour pixels: a set bit makes the pixel transparent black, a
// clear bit opaque. isSet(x, row) is asked with rows counted from the bottom. Returns whether any
// bit was set.
template <typename MaskBit> bool applyAndMask(RasterImage& image, MaskBit isSet) {
    bool anySet = false;
    for (int32_t row = 0; row < image.height(); ++row) {
        uint8_t* pixel = image.bits() + size_t(row) * image.rowBytes();
        for (int32_t x = 0; x < image.width(); ++x, pixel += 4) {
            if (isSet(x, row)) {
                // The colour goes along with the alpha, so a fully transparent pixel leaves no
                // colour behind, as premultiplied pixels require.
                std::memset(pixel, 0, 4);
                anySet = true;
            } else {
                pixel[3] = 255;
            }
        }
    }
    return anySet;
}

// Looks at the fourth byte of every pixel in one run over all rows, which relies on the row length
// being a multiple of 4.
bool anyAlpha(const RasterImage& image) {
    const uint8_t* pixels = image.bits();
    const size_t count = size_t(image.rowBytes()) * size_t(image.height());
    for (size_t i = 3; i < count; i += 4)
        if (pixels[i] != 0) return true;
    return false;
}

} // namespace

// Indices count from 1. Any other index gives null, which the queries below turn into 0 or false.
const IconReader::Entry* IconReader::entry(int32_t index) const {
    if (index < 1 || index > entryCount()) return nullptr;
    return &m_entries[size_t(index - 1)];
}

int32_t IconReader::width(int32_t index) const {
    const Entry* e = entry(index);
    return e ? sizeOrFull(e->width) : 0;
}

int32_t IconReader::height(int32_t index) const {
    const Entry* e = entry(index);
    return e ? sizeOrFull(e->height) : 0;
}

bool IconReader::isPngEntry(int32_t index) const {
    const Entry* e = entry(index);
    return e && e->planes == kPngMarker;
}

int32_t IconReader::bitDepth(int32_t index) const {
    const Entry* e = entry(index);
    return e ? e->bitCount : 0;
}

int32_t IconReader::hotspotX(int32_t index) const {
    const Entry* e = entry(index);
    return e ? e->hotspotX : 0;
}

int32_t IconReader::hotspotY(int32_t index) const {
    const Entry* e = entry(index);
    return e ? e->hotspotY : 0;
}

int64_t IconReader::colourBytesSize(int32_t index) const {
    return ImageReaderSupport::bitmapRowBytes(bitDepth(index), width(index)) * height(index);
}

int64_t IconReader::maskBytesSize(int32_t index) const {
    return ImageReaderSupport::bitmapRowBytes(1, width(index)) * height(index);
}

// The mask is taken to be the last thing in the entry's data, so it is found by counting back from
// the end. A 32x32 entry of 4 bits with 744 bytes has a 128-byte mask at byte 616 of its data.
int64_t IconReader::maskOffset(int32_t index) const {
    const Entry* e = entry(index);
    return e ? int64_t(e->imageOffset) + e->bytesInResource - maskBytesSize(index) : 0;
}

// Works out the palette length from what the header, colour bits and mask leave over. For a 32x32
// entry of 4 bits with 744 bytes: 744 - 40 - 512 - 128 = 64 bytes, so 16 colours. 0 means that
// there is no palette or that the sizes leave no room for one.
int32_t IconReader::colourCount(int32_t index) const {
    const Entry* e = entry(index);
    if (e == nullptr || e->bitCount > 8) return 0;
    const int64_t spare =
        int64_t(e->bytesInResource) - e->headerSize - colourBytesSize(index) - maskBytesSize(index);
    return spare > 0 ? int32_t(spare / 4) : 0;
}

int64_t IconReader::colourByteOffset(int32_t index) const {
    const Entry* e = entry(index);
    if (e == nullptr) return 0;
    int64_t offset = int64_t(e->imageOffset) + e->headerSize;
    if (e->bitCount <= 8) {
        // The bits follow the palette that is really there; a full one unless the data's size
        // says it is shorter.
        const int32_t full = 1 << e->bitCount;
        const int32_t count = colourCount(index);
        offset += 4 * int64_t(count > 0 && count < full ? count : full);
    }
    return offset;
}

// Checks the PNG signature and the header chunk, then overwrites the directory's sizes with the
// PNG's own where they fit. The entry counts as valid only if it ends up with a bit depth above 0,
// so bitCount doubles as the failure sign.
bool IconReader::validatePngEntry(const ByteView& view, Entry& item) const {
    item.planes = kPngMarker;
    const int64_t start = item.imageOffset;
    const uint8_t* signature = view.at(start, 8);
    const uint8_t* type = view.at(start + 12, 4);
    if (!signature || !type || std::memcmp(signature, kPngSignature, 8) != 0 ||
        std::memcmp(type, "IHDR", 4) != 0) {
        item.bitCount = 0;
        return false;
    }
    // Sides of 1 to 256 go into the byte form that sizeOrFull reads, 256 as 0. Any other side
    // leaves the directory's byte alone and clears bitCount, so that the depth is read from the
    // PNG below.
    auto side = [&](int64_t pos, uint8_t& stored) {
        const uint32_t value = view.u32be(pos);
        if (value == 256)
            stored = 0;
        else if (value >= 1 && value <= 255)
            stored = uint8_t(value);
        else
            item.bitCount = 0;
    };
    side(start + 16, item.width);
    side(start + 20, item.height);
    if (item.bitCount == 0) {
        const uint8_t depth = view.u8(start + 24);
        const uint8_t colourType = view.u8(start + 25);
        // The PNG gives bits per channel, the entry needs bits per pixel. Pictures with alpha
        // (colour types 4 and 6) and all with 16-bit channels count as 32, 8-bit RGB as 24; grey
        // and palette pictures keep their depth.
        item.bitCount = depth;
        if (depth == 16 || (depth != 0 && (colourType == 4 || colourType == 6)))
            item.bitCount = 32;
        else if (depth != 0 && colourType == 2)
            item.bitCount = 24;
    }
    // Covers the reads above in one go: if any left the data, the entry fails.
    if (view.overrun()) item.bitCount = 0;
    return item.bitCount > 0;
}

// Returns the 1-based index of the entry to show. The score is signed: excess size counts once,
// missing size counts double and negative, and the depth difference is added. Asked for 32x32 at
// 32 bits, a 48x48 entry scores 16 + 16 + 0 = 32, a 16x16 one -64 and a 32x32 one of 24 bits 8,
// which wins.
int32_t IconReader::bestMatch(int32_t desiredWidth, int32_t desiredHeight,
                              int32_t desiredBitDepth) const {
    const int32_t entries = entryCount();
    if (entries == 1) return m_entries[0].bitCount != 0 ? 1 : 0;
    std::vector<int32_t> scores(size_t(entries) + 1, 0);
    int32_t best = kBestScoreStart;
    int32_t chosen = 0;
    for (int32_t i = 1; i <= entries; ++i) {
        const int32_t depth = bitDepth(i);
        if (depth == 0) continue;
        int32_t dw = width(i) - desiredWidth;
        if (desiredWidth > width(i)) dw *= 2;
        int32_t dh = height(i) - desiredHeight;
        if (desiredHeight > height(i)) dh *= 2;
        const int32_t score =
            depth > 32 ? -kBestScoreStart : dw + dh + std::abs(desiredBitDepth - depth);
        scores[size_t(i)] = score;
        // Nothing can beat 0, so the search ends at the first such entry.
        if (score == 0) return i;
        if (score > 0 && score < best) {
            best = score;
            chosen = i;
        }
    }
    if (chosen != 0) return chosen;
    // Reached when no score was positive, as when all entries are too small. Scores now count by
    // their distance from 0, plus the distance from 32 bits: at 32 bits, 24x24 gives 32 and beats
    // 16x16 with 64. Going from the end makes the later entry win a tie. Depths above 32 start at
    // 10000 and so cannot win.
    for (int32_t i = entries; i >= 1; --i) {
        if (bitDepth(i) == 0) continue;
        const int32_t score = std::abs(scores[size_t(i)]) + std::abs(32 - bitDepth(i));
        if (score < best) {
            best = score;
            chosen = i;
        }
    }
    return chosen != 0 ? chosen : 1;
}

bool IconReader::recognises(const ByteView& head) {
    const uint16_t reserved = head.u16(0);
    const uint16_t type = head.u16(2);
    const uint16_t count = head.u16(4);
    // The length check decides whether the three values read above mean anything. Type 1 is an
    // icon, type 2 a cursor.
    return head.has(0, kDirectoryHeaderBytes) && reserved == 0 && (type == 1 || type == 2) &&
           count >= 1;
}

// Works on local entries until all have passed, so a failed load keeps the directory of an earlier
// one. With a null image only the directory is read. A true result means that the directory is
// good; the image may still be empty if the chosen bitmap could not be decoded.
bool IconReader::load(const QByteArray& bytes, int32_t desiredWidth, int32_t desiredHeight,
                      RasterImage* image, int32_t offset, int32_t length, int32_t desiredBitDepth) {
    // A length of 0 means everything from offset to the end.
    if (length == 0 && offset >= 0 && offset < bytes.size())
        length = int32_t(qMin<qsizetype>(bytes.size() - offset, INT32_MAX));
    const auto found = ByteView::ofRange(bytes, offset, length);
    if (!found) return false;
    const ByteView& view = *found;

    // The directory: the header, every entry, and every entry's data inside the bytes.
    if (!recognises(view)) return false;
    const uint16_t type = view.u16(2);
    const int64_t count = view.u16(4);
    const int64_t directoryEnd = kDirectoryHeaderBytes + kDirectoryEntryBytes * count;
    // Comes before the vector is sized, so the count can never ask for more entries than the bytes
    // hold.
    if (!view.has(0, directoryEnd)) return false;
    std::vector<Entry> entries(static_cast<size_t>(count));
    int64_t totalBytes = directoryEnd;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t at = kDirectoryHeaderBytes + kDirectoryEntryBytes * i;
        Entry& item = entries[size_t(i)];
        item.width = view.u8(at);
        item.height = view.u8(at + 1);
        item.hotspotX = type == 2 ? view.u16(at + 4) : 0;
        item.hotspotY = type == 2 ? view.u16(at + 6) : 0;
        item.bitCount = view.u16(at + 6);
        item.bytesInResource = view.u32(at + 8);
        item.imageOffset = view.u32(at + 12);
        // The sizes are summed as well as checked one by one, which refuses a directory whose
        // entries together claim more than the data. The 64-bit sum cannot overflow with 65535
        // entries of 32-bit sizes.
        totalBytes += item.bytesInResource;
        if (totalBytes > int64_t(view.size()) || !view.has(item.imageOffset, item.bytesInResource))
            return false;
    }
    for (Entry& item : entries) {
        item.planes = 1;
        const uint16_t marker = view.u16(int64_t(item.imageOffset) + 14);
        if (view.overrun()) return false;
        bool ok = true;
        if (marker == kIhdrTail)
            ok = validatePngEntry(view, item);
        else if (marker != 0)
            item.bitCount = marker;
        else
            ok = item.bitCount != 0; // the header leaves the depth to the directory
        // A bitmap header starts with its own length, which the palette and colour offsets build
        // on.
        if (item.planes != kPngMarker) item.headerSize = view.u32(item.imageOffset);
        if (!ok || view.overrun()) return false;
    }
    m_entries = std::move(entries);
    m_type = type;
    if (image == nullptr) return true;

    if (desiredWidth < 1) desiredWidth = 32;
    if (desiredHeight < 1) desiredHeight = 32;
    const int32_t chosen = bestMatch(desiredWidth, desiredHeight, desiredBitDepth);
    if (chosen == 0) return true;
    const Entry& item = m_entries[size_t(chosen - 1)];
    if (item.planes == kPngMarker) {
        // Entry offsets count from the start of the view, but PngReader is given the whole byte
        // array, so the caller's offset is added back.
        const int64_t start = int64_t(offset) + item.imageOffset;
        const bool result =
            PngReader().load(bytes, *image, int32_t(start), int32_t(item.bytesInResource));
        if (image->hasImage()) image->setImageType(11);
        return result;
    }
    if (!decodeBitmapEntry(view, chosen, *image)) image->clear();
    return true;
}

// Expects an index that bestMatch returned, as it is not checked here. Everything about the layout
// is tested before create, so a refusal up to there leaves the image untouched; load then clears
// it.
bool IconReader::decodeBitmapEntry(const ByteView& view, int32_t index, RasterImage& image) const {
    const Entry& item = m_entries[size_t(index - 1)];
    const int32_t width = this->width(index);
    const int32_t height = this->height(index);
    const int32_t depth = item.bitCount;
    const int64_t headerStart = item.imageOffset;
    if (item.headerSize < 40 || !view.has(headerStart, item.headerSize) ||
        view.u32(headerStart + 16) != 0)
        return false; // no full image header, or compressed bits
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16 && depth != 24 &&
        depth != 32)
        return false;

    // The palette fills the gap between the header and the colour bits, so this count matches
    // whatever length colourByteOffset settled on, full or shortened.
    const int64_t paletteEntries =
        depth <= 8 ? (colourByteOffset(index) - headerStart - item.headerSize) / 4 : 0;
    const uint8_t* palette = view.at(headerStart + item.headerSize, 4 * paletteEntries);
    const int64_t rowBytes = ImageReaderSupport::bitmapRowBytes(depth, width);
    const uint8_t* bits = view.at(colourByteOffset(index), rowBytes * height);
    if (bits == nullptr || (depth <= 8 && palette == nullptr)) return false;
    if (!image.create(width, height)) return false;

    // Source rows and image rows both run from the bottom, so they are copied without turning.
    // Below 32 bits only the three colour bytes are set here; the mask step fills in alpha.
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* source = bits + row * rowBytes;
        uint8_t* pixel = image.bits() + size_t(row) * image.rowBytes();
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            switch (depth) {
            case 32:
                std::memcpy(pixel, source + 4 * x, 4);
                break;
            case 24:
                std::memcpy(pixel, source + 3 * x, 3);
                break;
            case 16: {
                const unsigned v = source[2 * x] | (source[2 * x + 1] << 8);
                // Widens five bits to eight by repeating the top bits, so that 31 becomes 255 and
                // not 248; 16 becomes 132.
                const auto expand = [](unsigned c) { return uint8_t((c << 3) | (c >> 2)); };
                pixel[0] = expand(v & 0x1F);
                pixel[1] = expand((v >> 5) & 0x1F);
                pixel[2] = expand((v >> 10) & 0x1F);
                break;
            }
            default: {
                // Pixels are packed from the high bits down. At 4 bits, x = 1 starts at bit 4, so
                // the shift is 0 and the low half of byte 0 is used. An index beyond a short
                // palette leaves the colour as create made it.
                const int64_t bit = int64_t(x) * depth;
                const int shift = 8 - depth - int(bit % 8);
                const int index = (source[bit / 8] >> shift) & ((1 << depth) - 1);
                if (index < paletteEntries) std::memcpy(pixel, palette + 4 * index, 3);
                break;
            }
            }
        }
    }

    const bool isIcon = m_type == 1;
    // Real alpha makes the AND mask unnecessary, so it is not read at all in this case.
    if (depth == 32 && anyAlpha(image)) {
        ImageReaderSupport::premultiply(image.bits(), image.rowBytes(), height);
        image.setImageType(alphaType(isIcon));
        image.setHasAlpha(true);
        return true;
    }

    // Entries without alpha, and 32-bit entries whose alpha is all 0 (which would otherwise be
    // invisible), take their transparency from the AND mask. A mask that would overlap the colour
    // bits or leave the data counts as absent: the picture is then opaque.
    const int64_t maskRow = ImageReaderSupport::bitmapRowBytes(1, width);
    const int64_t maskStart = maskOffset(index);
    const uint8_t* mask = maskStart >= colourByteOffset(index) + rowBytes * height
                              ? view.at(maskStart, maskBytesSize(index))
                              : nullptr;
    // Mask rows run from the bottom like the image rows. Pixel x = 10 is tested in byte 1 with
    // 0x20. A missing mask answers false throughout, which sets every pixel opaque.
    const bool anySet = applyAndMask(image, [&](int32_t x, int32_t row) {
        return mask != nullptr && (mask[row * maskRow + x / 8] & (0x80 >> (x % 8))) != 0;
    });
    image.setImageType(maskType(isIcon));
    image.setHasAlpha(anySet);
    return true;
}

// Does for a Picture what decodeBitmapEntry does for file data. QImage rows count from the top, so
// the mask lookups turn the row number round.
bool IconReader::convertPicture(const Picture& picture, RasterImage& image) {
    if (picture.Type() != Picture::Icon) return false;
    const bool isIcon = !picture.isCursor();
    const QImage& colour = picture.image();
    // A single known format makes the brightness tests below work the same for any kind of mask;
    // 128 and above counts as a set bit.
    const QImage mask =
        picture.mask().isNull() ? QImage() : picture.mask().convertToFormat(QImage::Format_RGB32);
    const int32_t width = picture.pixelWidth();
    const int32_t height = picture.pixelHeight();
    if (!image.create(width, height)) return false;

    if (!colour.isNull() && colour.hasAlphaChannel()) {
        copyRowsBottomUp(colour.convertToFormat(QImage::Format_ARGB32), image);
        if (anyAlpha(image)) {
            bool hasAlpha = false;
            int32_t type = 0;
            ImageReaderSupport::analyzeAlpha(image.bits(), image.rowBytes(), height, true, hasAlpha,
                                             type);
            image.setImageType(alphaType(isIcon));
            image.setHasAlpha(true);
            return true;
        }
    }
    // Also reached by a picture whose alpha is all 0: its rows are copied again without alpha, and
    // the mask then decides.
    if (!colour.isNull()) {
        copyRowsBottomUp(colour.convertToFormat(QImage::Format_RGB32), image);
    } else {
        // A monochrome icon: the lower half of the mask is the picture, white where a bit is set.
        for (int32_t row = 0; row < height; ++row) {
            uint8_t* pixel = image.bits() + size_t(row) * image.rowBytes();
            // With a height of 32 the picture is in mask rows 32 to 63: image row 0, the bottom
            // one, reads row 63, and row 31 reads row 32.
            for (int32_t x = 0; x < width; ++x, pixel += 4)
                if (qGray(mask.pixel(x, 2 * height - 1 - row)) >= 128) std::memset(pixel, 255, 3);
        }
    }
    // The upper rows of the mask are the AND mask; a set (white) bit is transparent.
    const bool anySet = applyAndMask(image, [&](int32_t x, int32_t row) {
        const int32_t y = height - 1 - row;
        // Pixels that the mask does not reach count as clear and become opaque.
        return !mask.isNull() && x < mask.width() && y < mask.height() &&
               qGray(mask.pixel(x, y)) >= 128;
    });
    image.setImageType(maskType(isIcon));
    image.setHasAlpha(anySet);
    return true;
}

} // namespace korvane
