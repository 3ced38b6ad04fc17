/*
 * Turns rows of unfiltered PNG samples into 32-bit pixels with blue in the first byte and colours
 * premultiplied by alpha. The colour type and bit depth given at construction choose the path in
 * convertRow. Palette images and grey of up to 8 bits go through the table from setLookup, while
 * the other formats are computed from their samples. The table and the colour key are only read
 * during conversion, so they must be set before the first row that needs them.
 */
#include "imaging/PngPixelConverter.h"

#include <bit>
#include <cstring>

namespace korvane {

static_assert(std::endian::native == std::endian::little,
              "pixels are stored as 32-bit words whose first byte is blue");

namespace {

// The copy works at any address, so dst need not be aligned to four bytes.
inline void store(uint8_t* dst, uint32_t pixel) {
    std::memcpy(dst, &pixel, 4);
}

// PNG stores the high byte first: 0x12, 0x34 gives 0x1234.
inline uint16_t sample16(const uint8_t* bytes) {
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

} // namespace

PngPixelConverter::PngPixelConverter(uint8_t colourType, uint8_t bitDepth)
    : m_colourType(colourType), m_bitDepth(bitDepth) {}

// Entries are stored into the picture unchanged, so they must already be premultiplied. Sample
// values from validEntries on are refused.
void PngPixelConverter::setLookup(const std::array<uint32_t, 256>& pixels, int validEntries) {
    m_lookup = pixels;
    m_validEntries = validEntries;
}

// The key is not applied to samples that go through the table; a transparent grey there has to be
// a transparent entry.
void PngPixelConverter::setColourKey(uint16_t red, uint16_t green, uint16_t blue) {
    m_hasKey = true;
    m_key = {red, green, blue};
}

// The division truncates: red 200 at alpha 128 is 25600 / 255 = 100. The two early returns give
// the same result as the formula without dividing.
uint32_t PngPixelConverter::premultiplied(uint32_t red, uint32_t green, uint32_t blue,
                                          uint32_t alpha) {
    if (alpha == 255) return blue | green << 8 | red << 16 | 0xFF000000u;
    if (alpha == 0) return 0;
    return (blue * alpha / 255) | (green * alpha / 255) << 8 | (red * alpha / 255) << 16 |
           alpha << 24;
}

bool PngPixelConverter::convertIndexed(const uint8_t* samples, int32_t count, uint8_t* dst,
                                       size_t dstStep) const {
    const unsigned valid = unsigned(m_validEntries);
    if (m_bitDepth == 8) {
        for (int32_t i = 0; i < count; ++i, dst += dstStep) {
            const unsigned index = samples[i];
            // Pixels before the bad index have already been written when this fails.
            if (index >= valid) return false;
            store(dst, m_lookup[index]);
        }
        return true;
    }
    // Samples of 1, 2 or 4 bits, most significant first; each row starts on a byte.
    const int depth = m_bitDepth;
    const unsigned mask = (1u << depth) - 1;
    // The first sample is in the top bits. At depth 2 the shifts are 6, 4, 2, 0, so the byte 0x1B
    // gives 0, 1, 2, 3 before the next byte is taken.
    int shift = 8 - depth;
    for (int32_t i = 0; i < count; ++i, dst += dstStep) {
        const unsigned index = (*samples >> shift) & mask;
        if (index >= valid) return false;
        store(dst, m_lookup[index]);
        shift -= depth;
        if (shift < 0) {
            shift = 8 - depth;
            ++samples;
        }
    }
    return true;
}

bool PngPixelConverter::convertRow(const uint8_t* samples, int32_t count, uint8_t* dst,
                                   size_t dstStep) const {
    const uint8_t* s = samples;
    // Depths stay below 32, so each pair of type and depth has its own number.
    switch (m_colourType * 32 + m_bitDepth) {
    case 6 * 32 + 8:
        for (int32_t i = 0; i < count; ++i, s += 4, dst += dstStep)
            store(dst, premultiplied(s[0], s[1], s[2], s[3]));
        return true;
    // Of each 16-bit sample only the high byte is kept, so 0x12FF becomes 0x12.
    case 6 * 32 + 16:
        for (int32_t i = 0; i < count; ++i, s += 8, dst += dstStep)
            store(dst, premultiplied(s[0], s[2], s[4], s[6]));
        return true;
    case 4 * 32 + 8:
        for (int32_t i = 0; i < count; ++i, s += 2, dst += dstStep)
            store(dst, premultiplied(s[0], s[0], s[0], s[1]));
        return true;
    case 4 * 32 + 16:
        for (int32_t i = 0; i < count; ++i, s += 4, dst += dstStep)
            store(dst, premultiplied(s[0], s[0], s[0], s[2]));
        return true;
    case 2 * 32 + 8:
        for (int32_t i = 0; i < count; ++i, s += 3, dst += dstStep) {
            const bool keyed = m_hasKey && s[0] == m_key[0] && s[1] == m_key[1] && s[2] == m_key[2];
            store(dst, keyed ? 0u : premultiplied(s[0], s[1], s[2], 255));
        }
        return true;
    case 2 * 32 + 16:
        for (int32_t i = 0; i < count; ++i, s += 6, dst += dstStep) {
            // The key is compared at full 16 bits, so a colour differing only in a low byte stays
            // opaque.
            const bool keyed = m_hasKey && sample16(s) == m_key[0] && sample16(s + 2) == m_key[1] &&
                               sample16(s + 4) == m_key[2];
            store(dst, keyed ? 0u : premultiplied(s[0], s[2], s[4], 255));
        }
        return true;
    case 0 * 32 + 16:
        for (int32_t i = 0; i < count; ++i, s += 2, dst += dstStep) {
            const bool keyed = m_hasKey && sample16(s) == m_key[0];
            store(dst, keyed ? 0u : premultiplied(s[0], s[0], s[0], 255));
        }
        return true;
    case 0 * 32 + 1:
    case 0 * 32 + 2:
    case 0 * 32 + 4:
    case 0 * 32 + 8:
    case 3 * 32 + 1:
    case 3 * 32 + 2:
    case 3 * 32 + 4:
    case 3 * 32 + 8:
        return convertIndexed(samples, count, dst, dstStep);
    default:
        return false;
    }
}

} // namespace korvane
