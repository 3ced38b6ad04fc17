/*
 * Converts unfiltered PNG samples into premultiplied 32-bit pixels, one row per call. convertRow
 * chooses an instance of convertWithStep by the pixel step, and that one branches on colour type
 * and depth: palette samples and grey of up to 8 bits go through convertIndexed and the lookup
 * table, the others are computed directly. setLookup and setColourKey have to run before the rows
 * that depend on them, as a new converter has no valid table entries and no key. Converting
 * changes no member, so one converter serves all interlace passes of an image.
 */
#include "graphics/PngPixelConverter.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

static_assert(std::endian::native == std::endian::little,
              "pixels are stored as 32-bit words whose first byte is blue");

namespace {

inline void store(uint8_t* dst, uint32_t pixel) {
    std::memcpy(dst, &pixel, 4);
}

inline uint16_t sample16(const uint8_t* bytes) {
    // PNG stores the high byte first, so the bytes 0x12 0x34 read as 0x1234 whatever the byte
    // order of the machine.
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

// colour * alpha / 255, truncated, for products up to 255 * 255; exact over that range and free
// of branches, so that whole rows vectorise. Alpha 255 keeps the colour, alpha 0 gives 0.
inline uint32_t scaled(uint32_t colour, uint32_t alpha) {
    // The largest product, 65025 * 0x8081, is 2139127425 and still fits 32 bits. Colour 200 at
    // alpha 128 gives 25600, which comes out as 100 (100.39 truncated).
    return (colour * alpha * 0x8081u) >> 23;
}

inline uint32_t opaque(uint32_t red, uint32_t green, uint32_t blue) {
    return blue | green << 8 | red << 16 | 0xFF000000u;
}

inline uint32_t premultiply(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    return scaled(blue, alpha) | scaled(green, alpha) << 8 | scaled(red, alpha) << 16 | alpha << 24;
}

// Four RGBA pixels at a time: samples to 16-bit lanes, red and blue swapped, colour times alpha
// divided by 255 with truncation ((x + 1 + (x >> 8)) >> 8 is exact up to 255 * 255), alpha
// kept. Returns the pixels done; the caller finishes the rest.
int32_t premultiplyRgbaRow(const uint8_t* s, int32_t count, uint8_t* dst) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    // The arguments run from the highest lane down, so the set lanes are 3 and 7, the alpha of
    // each of the two pixels in a half.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    int32_t i = 0;
    // Stopping when fewer than four pixels remain keeps the 16-byte load and store inside the row.
    for (; i + 4 <= count; i += 4) {
        const __m128i rgba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + size_t(i) * 4));
        __m128i halves[2] = {_mm_unpacklo_epi8(rgba, zero), _mm_unpackhi_epi8(rgba, zero)};
        for (__m128i& h : halves) {
            // Lanes 0 and 2 trade places in each pixel, turning red, green, blue, alpha into blue,
            // green, red, alpha.
            const __m128i bgra = _mm_shufflehi_epi16(
                _mm_shufflelo_epi16(h, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            const __m128i alpha = _mm_shufflehi_epi16(
                _mm_shufflelo_epi16(h, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            // The low 16 bits hold the whole product, as 255 * 255 is 65025. The sum below peaks
            // at 65025 + 1 + 254 = 65280, so it does not wrap either.
            const __m128i product = _mm_mullo_epi16(bgra, alpha);
            const __m128i quotient = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(product, one), _mm_srli_epi16(product, 8)), 8);
            // The alpha lanes hold alpha * alpha / 255 at this point, so the plain alpha is put
            // back in their place.
            h = _mm_or_si128(_mm_andnot_si128(alphaLanes, quotient),
                             _mm_and_si128(alphaLanes, alpha));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + size_t(i) * 4),
                         _mm_packus_epi16(halves[0], halves[1]));
    }
    return i;
#else
    return 0;
#endif
}

} // namespace

PngPixelConverter::PngPixelConverter(uint8_t colourType, uint8_t bitDepth)
    : m_colourType(colourType), m_bitDepth(bitDepth) {}

void PngPixelConverter::setLookup(const std::array<uint32_t, 256>& pixels, int validEntries) {
    m_lookup = pixels;
    m_validEntries = validEntries;
}

// Nothing takes a key away again, so it holds for the converter's lifetime.
void PngPixelConverter::setColourKey(uint16_t red, uint16_t green, uint16_t blue) {
    m_hasKey = true;
    m_key = {red, green, blue};
}

uint32_t PngPixelConverter::premultiplied(uint32_t red, uint32_t green, uint32_t blue,
                                          uint32_t alpha) {
    return premultiply(red, green, blue, alpha);
}

bool PngPixelConverter::convertIndexed(const uint8_t* samples, int32_t count, uint8_t* dst,
                                       size_t dstStep) const {
    // This is 0 until setLookup has run, which makes the first sample fail the row.
    const unsigned valid = unsigned(m_validEntries);
    if (m_bitDepth == 8) {
        for (int32_t i = 0; i < count; ++i, dst += dstStep) {
            const unsigned index = samples[i];
            if (index >= valid) return false;
            store(dst, m_lookup[index]);
        }
        return true;
    }
    // Samples of 1, 2 or 4 bits, most significant first; each row starts on a byte.
    const int depth = m_bitDepth;
    // At depth 2 the mask is 3 and the shift runs 6, 4, 2, 0 before the next byte: 0xB1 yields the
    // indices 2, 3, 0, 1.
    const unsigned mask = (1u << depth) - 1;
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
    // Whole rows (step 4) get their own instance, which the compiler can vectorise.
    return dstStep == 4 ? convertWithStep<true>(samples, count, dst, 4)
                        : convertWithStep<false>(samples, count, dst, dstStep);
}

template <bool Contiguous>
bool PngPixelConverter::convertWithStep(const uint8_t* samples, int32_t count, uint8_t* dst,
                                        size_t step) const {
    const size_t dstStep = Contiguous ? 4 : step;
    const uint8_t* s = samples;
    // Multiplying by 32 leaves room for depths up to 16, so each pairing of type and depth has its
    // own case value.
    switch (m_colourType * 32 + m_bitDepth) {
    case 6 * 32 + 8:
        if constexpr (Contiguous) {
            // Of 7 pixels the SSE2 path does 4 and the loop below the other 3; without SSE2 it
            // returns 0 and the loop does them all.
            const int32_t done = premultiplyRgbaRow(s, count, dst);
            s += size_t(done) * 4;
            dst += size_t(done) * 4;
            count -= done;
        }
        for (int32_t i = 0; i < count; ++i, s += 4, dst += dstStep)
            store(dst, premultiply(s[0], s[1], s[2], s[3]));
        return true;
    case 6 * 32 + 16:
        // Offsets 0, 2, 4 and 6 are the high bytes of the four samples; the low bytes are dropped
        // without rounding.
        for (int32_t i = 0; i < count; ++i, s += 8, dst += dstStep)
            store(dst, premultiply(s[0], s[2], s[4], s[6]));
        return true;
    case 4 * 32 + 8:
        for (int32_t i = 0; i < count; ++i, s += 2, dst += dstStep)
            store(dst, premultiply(s[0], s[0], s[0], s[1]));
        return true;
    case 4 * 32 + 16:
        for (int32_t i = 0; i < count; ++i, s += 4, dst += dstStep)
            store(dst, premultiply(s[0], s[0], s[0], s[2]));
        return true;
    case 2 * 32 + 8:
        for (int32_t i = 0; i < count; ++i, s += 3, dst += dstStep) {
            const bool keyed = m_hasKey && s[0] == m_key[0] && s[1] == m_key[1] && s[2] == m_key[2];
            // A keyed pixel is stored as 0, because premultiplied colour at alpha 0 is 0 as well.
            store(dst, keyed ? 0u : opaque(s[0], s[1], s[2]));
        }
        return true;
    case 2 * 32 + 16:
        for (int32_t i = 0; i < count; ++i, s += 6, dst += dstStep) {
            // The low bytes count here although they never reach the pixel: with a key of 0x1234,
            // a sample of 0x1235 stays opaque.
            const bool keyed = m_hasKey && sample16(s) == m_key[0] && sample16(s + 2) == m_key[1] &&
                               sample16(s + 4) == m_key[2];
            store(dst, keyed ? 0u : opaque(s[0], s[2], s[4]));
        }
        return true;
    case 0 * 32 + 16:
        for (int32_t i = 0; i < count; ++i, s += 2, dst += dstStep) {
            const bool keyed = m_hasKey && sample16(s) == m_key[0];
            store(dst, keyed ? 0u : opaque(s[0], s[0], s[0]));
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
        // m_hasKey is not consulted on this path, so a transparent grey has to be in the lookup
        // table already.
        return convertIndexed(samples, count, dst, dstStep);
    default:
        // Any other pairing fails before a pixel is written.
        return false;
    }
}

} // namespace korvane
