/*
 * Restores filtered PNG scan lines in place by adding each byte's prediction back, modulo 256.
 * unfilterRow is the entry: with SSE2, Sub, Average and Paeth rows made of whole pixels of 3, 4, 6
 * or 8 bytes go to the per-pixel templates, and other rows go to the byte loops, which give the
 * same result. Predictions come from restored bytes, so rows must be handled from the top down,
 * each one once, and bytes within a row from left to right.
 */
#include "graphics/PngUnfilter.h"

#include "graphics/PngPaeth.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane::png {

namespace {

// The first left bytes have no neighbour and stay as stored. Each sum reads a byte this loop has
// already restored: with left 1, 10 5 5 becomes 10 15 20.
void unfilterSub(uint8_t* row, size_t length, size_t left) {
    for (size_t i = left; i < length; ++i)
        row[i] = uint8_t(row[i] + row[i - left]);
}

void unfilterUp(uint8_t* row, const uint8_t* prior, size_t length) {
    size_t i = 0;
#if defined(__SSE2__)
    // Up has no dependency inside the row, so 16 bytes can be added at once, each wrapping on its
    // own. A row of 35 bytes takes two blocks and leaves 3 bytes to the loop below.
    for (; i + 16 <= length; i += 16) {
        const __m128i sum =
            _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), sum);
    }
#endif
    for (; i < length; ++i)
        row[i] = uint8_t(row[i] + prior[i]);
}

// The first pixel has 0 on its left, so its average is half the byte above. The sum is formed in
// unsigned because it needs nine bits: 255 and 255 average to 255.
void unfilterAverage(uint8_t* row, const uint8_t* prior, size_t length, size_t left) {
    for (size_t i = 0; i < left && i < length; ++i)
        row[i] = uint8_t(row[i] + (prior[i] >> 1));
    for (size_t i = left; i < length; ++i)
        row[i] = uint8_t(row[i] + ((unsigned(row[i - left]) + prior[i]) >> 1));
}

// Left is a compile-time constant here, one instance per common pixel size. For the first pixel,
// left and upper left are 0, which makes the Paeth prediction the byte above.
template <size_t Left> void unfilterPaethFixed(uint8_t* row, const uint8_t* prior, size_t length) {
    for (size_t i = 0; i < Left && i < length; ++i)
        row[i] = uint8_t(row[i] + prior[i]);
    for (size_t i = Left; i < length; ++i)
        row[i] = uint8_t(row[i] + paethPredictor(row[i - Left], prior[i], prior[i - Left]));
}

void unfilterPaeth(uint8_t* row, const uint8_t* prior, size_t length, size_t left) {
    switch (left) {
    case 1:
        return unfilterPaethFixed<1>(row, prior, length);
    case 2:
        return unfilterPaethFixed<2>(row, prior, length);
    case 3:
        return unfilterPaethFixed<3>(row, prior, length);
    case 4:
        return unfilterPaethFixed<4>(row, prior, length);
    case 6:
        return unfilterPaethFixed<6>(row, prior, length);
    case 8:
        return unfilterPaethFixed<8>(row, prior, length);
    default:
        break;
    }
    for (size_t i = 0; i < left && i < length; ++i)
        row[i] = uint8_t(row[i] + prior[i]);
    for (size_t i = left; i < length; ++i)
        row[i] = uint8_t(row[i] + paethPredictor(row[i - left], prior[i], prior[i - left]));
}

#if defined(__SSE2__)
// Sub, Average and Paeth for whole pixels of 3, 4, 6 or 8 bytes: each pixel depends on the one
// before it, so a pixel's bytes are handled together in 16-bit lanes and the left pixel stays in
// a register instead of going back through memory.
// Pixels of 3 and 6 bytes are put together from whole loads in registers: a byte-wise copy
// through memory would stall on every pixel.
template <size_t Bytes> inline __m128i loadPixel(const uint8_t* p) {
    // Exactly Bytes bytes are read, so the last pixel of a row never causes a read past its end.
    uint64_t v;
    if constexpr (Bytes == 3) {
        uint16_t low;
        std::memcpy(&low, p, 2);
        v = low | uint64_t(p[2]) << 16;
    } else if constexpr (Bytes == 4) {
        uint32_t word;
        std::memcpy(&word, p, 4);
        v = word;
    } else if constexpr (Bytes == 6) {
        uint32_t low;
        uint16_t high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 2);
        v = low | uint64_t(high) << 32;
    } else {
        std::memcpy(&v, p, 8);
    }
    // Interleaving with zero widens each byte to a 16-bit lane, leaving room for sums up to 510
    // and for negative differences.
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(v)), _mm_setzero_si128());
}

// Lanes must already be within 0..255: the pack saturates, so an unmasked 300 would be stored as
// 255 instead of 44. Only Bytes bytes are written, as the next ones are still filtered input.
template <size_t Bytes> inline void storePixel(uint8_t* p, __m128i lanes) {
    const uint64_t v = uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(lanes, lanes)));
    if constexpr (Bytes == 3) {
        const uint16_t low = uint16_t(v);
        std::memcpy(p, &low, 2);
        p[2] = uint8_t(v >> 16);
    } else if constexpr (Bytes == 4) {
        const uint32_t word = uint32_t(v);
        std::memcpy(p, &word, 4);
    } else if constexpr (Bytes == 6) {
        const uint32_t low = uint32_t(v);
        const uint16_t high = uint16_t(v >> 32);
        std::memcpy(p, &low, 4);
        std::memcpy(p + 4, &high, 2);
    } else {
        std::memcpy(p, &v, 8);
    }
}

// SSE2 has no 16-bit absolute value, so the larger of v and -v is taken.
inline __m128i absolute(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// Each mask lane must be all ones or all zeros, as the compare instructions produce.
inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// length must be a multiple of Bytes, which unfilterRow checks; a partial last pixel would be read
// and written past the row. The mask does the modulo: 200 + 100 = 300 becomes 44.
template <size_t Bytes> void subPixels(uint8_t* row, size_t length) {
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i left = _mm_setzero_si128();
    for (size_t i = 0; i < length; i += Bytes) {
        left = _mm_and_si128(_mm_add_epi16(loadPixel<Bytes>(row + i), left), low);
        storePixel<Bytes>(row + i, left);
    }
}

template <size_t Bytes> void averagePixels(uint8_t* row, const uint8_t* prior, size_t length) {
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i left = _mm_setzero_si128();
    for (size_t i = 0; i < length; i += Bytes) {
        const __m128i up = loadPixel<Bytes>(prior + i);
        // Add and shift rounds down as PNG requires: 3 and 4 give 3, where the SSE2 byte average
        // would round up to 4.
        const __m128i average = _mm_srli_epi16(_mm_add_epi16(left, up), 1);
        left = _mm_and_si128(_mm_add_epi16(loadPixel<Bytes>(row + i), average), low);
        storePixel<Bytes>(row + i, left);
    }
}

// a is the left pixel, b the one above and c the upper left. With the estimate a + b - c, the
// distance to a is |b - c|, to b |a - c| and to c |a + b - 2c|, so the estimate itself is never
// formed.
template <size_t Bytes> void paethPixels(uint8_t* row, const uint8_t* prior, size_t length) {
    const __m128i low = _mm_set1_epi16(0xFF);
    __m128i a = _mm_setzero_si128();
    __m128i c = _mm_setzero_si128();
    for (size_t i = 0; i < length; i += Bytes) {
        const __m128i b = loadPixel<Bytes>(prior + i);
        const __m128i towardsB = _mm_sub_epi16(b, c);
        const __m128i towardsA = _mm_sub_epi16(a, c);
        const __m128i pa = absolute(towardsB);
        const __m128i pb = absolute(towardsA);
        const __m128i pc = absolute(_mm_add_epi16(towardsA, towardsB));
        // Both compares are strict, so ties go to a, then b, then c, the order PNG prescribes. For
        // a = 10, b = 20, c = 12 the distances are 8, 2 and 6, and b is the prediction.
        const __m128i bNearer = _mm_cmplt_epi16(pb, pa);
        const __m128i nearer = select(bNearer, b, a);
        const __m128i smallest = _mm_min_epi16(pa, pb);
        const __m128i predictor = select(_mm_cmplt_epi16(pc, smallest), c, nearer);
        a = _mm_and_si128(_mm_add_epi16(loadPixel<Bytes>(row + i), predictor), low);
        storePixel<Bytes>(row + i, a);
        // The pixel above becomes the upper left of the next one, which saves loading it again.
        c = b;
    }
}

// False means the row is untouched, so the caller can still pass it to the byte loops.
template <size_t Bytes>
bool unfilterPixels(uint8_t filterType, uint8_t* row, const uint8_t* prior, size_t length) {
    switch (filterType) {
    case 1:
        subPixels<Bytes>(row, length);
        return true;
    case 3:
        averagePixels<Bytes>(row, prior, length);
        return true;
    case 4:
        paethPixels<Bytes>(row, prior, length);
        return true;
    default:
        return false;
    }
}
#endif

} // namespace

bool unfilterRow(uint8_t filterType, uint8_t* row, const uint8_t* prior, size_t length,
                 size_t leftDistance) {
    // A distance of 0 would divide by zero in the whole-pixel test and make each byte its own left
    // neighbour.
    const size_t left = leftDistance == 0 ? 1 : leftDistance;
#if defined(__SSE2__)
    // Rows of whole pixels of these sizes take the per-pixel forms.
    if (filterType != 2 && filterType != 0 && length % left == 0) {
        bool done = false;
        switch (left) {
        case 3:
            done = unfilterPixels<3>(filterType, row, prior, length);
            break;
        case 4:
            done = unfilterPixels<4>(filterType, row, prior, length);
            break;
        case 6:
            done = unfilterPixels<6>(filterType, row, prior, length);
            break;
        case 8:
            done = unfilterPixels<8>(filterType, row, prior, length);
            break;
        default:
            break;
        }
        // A row finished here must not reach the switch below, which would add the predictions a
        // second time.
        if (done) return true;
    }
#endif
    switch (filterType) {
    case 0:
        return true;
    case 1:
        unfilterSub(row, length, left);
        return true;
    case 2:
        unfilterUp(row, prior, length);
        return true;
    case 3:
        unfilterAverage(row, prior, length, left);
        return true;
    case 4:
        unfilterPaeth(row, prior, length, left);
        return true;
    default:
        return false;
    }
}

} // namespace korvane::png
