/*
 * Turns the first frame of a GIF into a bottom-up image of four bytes a pixel. The load checks the
 * signature, walks the blocks up to the first image descriptor while noting transparency, picks
 * the colour table and passes the frame's data to GifFrameDecoder for palette indices. The reads
 * go through one view whose overrun state is tested after groups of reads, so a block that runs
 * off the end is noticed late but before any pixel is written.
 */
#include "graphics/GifReader.h"

#include "graphics/ByteView.h"
#include "graphics/GifFrameDecoder.h"
#include "graphics/RasterImage.h"

#include <cstring>

namespace korvane {

namespace {

constexpr uint8_t kFiller = 0x00;
constexpr uint8_t kExtension = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kApplicationLabel = 0xFF;
constexpr uint8_t kGraphicControlLabel = 0xF9;

} // namespace

bool GifReader::recognises(const ByteView& head) {
    const uint8_t* p = head.at(0, 6);
    if (p == nullptr) return false;
    char signature[6];
    for (int i = 0; i < 6; ++i)
        signature[i] = char(p[i] >= 'A' && p[i] <= 'Z' ? p[i] + ('a' - 'A') : p[i]);
    return std::memcmp(signature, "gif89a", 6) == 0 || std::memcmp(signature, "gif87a", 6) == 0;
}

namespace {

// The low three bits n mean 2^(n+1) colours: 0 gives 2, 7 gives 256.
int32_t tableEntries(uint8_t packed) {
    return 1 << ((packed & 7) + 1);
}

} // namespace

// Takes the position of a size byte and returns the position just after the terminating zero.
int64_t GifReader::skipSubBlocks(const ByteView& view, int64_t position) {
    // An overrun reads as size 0, so the walk always ends; the caller checks the view.
    for (uint8_t size = view.u8(position); size != 0; size = view.u8(position))
        position += size + 1;
    return position + 1;
}

bool GifReader::load(const QByteArray& bytes, RasterImage& image, int32_t offset, int32_t length) {
    const auto view = ByteView::ofRange(bytes, offset, length);
    return view && load(view->data(), view->size(), image);
}

bool GifReader::load(const uint8_t* data, size_t length, RasterImage& image) {
    const ByteView view(data, length);
    if (!recognises(view)) return false;
    // A GIF whose blocks run past its end is a GIF all the same: the image is emptied and the
    // load counts as taken.
    auto broken = [&image] {
        image.clear();
        return true;
    };

    int32_t tableSize = 0;
    // Signature (6) and screen descriptor (7). A screen table follows directly: 256 colours make
    // the header 13 + 768 = 781 bytes.
    int64_t headerLength = 13;
    const uint8_t screenPacked = view.u8(10);
    if (screenPacked & 0x80) {
        tableSize = tableEntries(screenPacked);
        headerLength += 3 * int64_t(tableSize);
    }

    bool transparent = false;
    int32_t transparentIndex = 0;
    int64_t pos = headerLength;
    for (;;) {
        const uint8_t block = view.u8(pos);
        // Must come before the filler test: a read past the end gives 0, which would pass for
        // filler and keep the loop going.
        if (view.overrun()) return broken();
        if (block == kFiller) {
            ++pos;
        } else if (block == kExtension) {
            const int64_t label = pos + 1;
            const uint8_t kind = view.u8(label);
            if (kind == kApplicationLabel) {
                // The application block has its own size byte before the sub-blocks: with size 11
                // they start at label + 13.
                pos = skipSubBlocks(view, label + view.u8(label + 1) + 2);
            } else if (kind == kGraphicControlLabel) {
                // Each control block overwrites the flag, so the one nearest the image wins.
                transparent = (view.u8(label + 2) & 1) != 0;
                if (transparent) transparentIndex = view.u8(label + 5);
                pos = label + 7;
            } else {
                pos = skipSubBlocks(view, label + 1);
            }
        } else if (block == kImageSeparator) {
            break;
        } else {
            return false; // the trailer, or a byte no block starts with
        }
    }

    const int64_t first = pos;
    const int32_t width = view.u16(first + 5);
    const int32_t height = view.u16(first + 7);
    const uint8_t imagePacked = view.u8(first + 9);
    int64_t tablePosition = 13;
    if (imagePacked & 0x80) {
        // The frame's own table replaces the screen's and pushes the code size byte back by its
        // length.
        tableSize = tableEntries(imagePacked);
        tablePosition = first + 10;
        pos += 3 * int64_t(tableSize);
    }
    const int64_t codeSizePosition = pos + 10;
    pos = skipSubBlocks(view, pos + 11);
    const int64_t last = pos - 1;
    if (view.overrun()) return broken();
    // Without a table in either place there are no colours to show.
    if (last - first < 3 || tableSize == 0) return false;
    const uint8_t* table = view.at(tablePosition, 3 * int64_t(tableSize));
    if (table == nullptr) return broken();

    const auto indices =
        GifFrameDecoder::decode(view, codeSizePosition, width, height, (imagePacked & 0x40) != 0);
    if (!indices || !image.create(width, height)) return false;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* source = indices->data() + size_t(y) * size_t(width);
        // Decoded row 0 is the top one and goes to the last stored row.
        uint8_t* pixel = image.bits() + size_t(height - 1 - y) * image.rowBytes();
        for (int32_t x = 0; x < width; ++x, pixel += 4) {
            const int32_t index = source[x];
            // A transparent pixel stays as create left it.
            if (transparent && index == transparentIndex) continue;
            if (index < tableSize) {
                pixel[0] = table[3 * index + 2];
                pixel[1] = table[3 * index + 1];
                pixel[2] = table[3 * index];
            }
            pixel[3] = 255; // an index outside the colour table shows black
        }
    }
    image.setHasAlpha(transparent);
    image.setImageType(9);
    return true;
}

} // namespace korvane
