/*
 * Does the AVX2 stage of the row conversion, 32 pixels per turn, and returns the position where
 * the caller has to go on. The unpack and pack instructions work inside each 128-bit half
 * separately, so the code keeps pixels 0 to 15 in the low halves and 16 to 31 in the high halves
 * from loading to packing, and brings them into row order only at the stores. Factors, rounding
 * and saturation match the SSE2 loop and the plain formula and have to change together with them.
 */
#include "controls/media/YuvRowConverterAvx2.h"

#include <algorithm>

#include <immintrin.h>

// Turns on AVX2 for single functions, so the build need not enable it for the whole file. The
// helpers carry it too, because they use the intrinsics themselves and are to be inlined into
// convert.
#define KORVANE_AVX2_ONLY __attribute__((target("avx2")))

namespace korvane {

namespace {

// Products of 16-bit samples and a factor as 32-bit lanes plus `add`: the low and high four of
// each half's eight.
KORVANE_AVX2_ONLY inline void times(__m256i samples, __m256i factor, __m256i add, __m256i& low,
                                    __m256i& high) {
    // Low and high 16 bits of each signed product; chroma arrives as -128 to 127, so the high part
    // has to come from the signed multiply.
    const __m256i lo = _mm256_mullo_epi16(samples, factor);
    const __m256i hi = _mm256_mulhi_epi16(samples, factor);
    low = _mm256_add_epi32(_mm256_unpacklo_epi16(lo, hi), add);
    high = _mm256_add_epi32(_mm256_unpackhi_epi16(lo, hi), add);
}

// Sixteen bytes of a channel in each half from four groups of luma terms and two of chroma
// terms, each chroma term serving two neighbouring pixels.
KORVANE_AVX2_ONLY inline __m256i channel(const __m256i* l, __m256i c0, __m256i c1) {
    const __m256i v0 = _mm256_srai_epi32(_mm256_add_epi32(l[0], _mm256_unpacklo_epi32(c0, c0)), 12);
    const __m256i v1 = _mm256_srai_epi32(_mm256_add_epi32(l[1], _mm256_unpackhi_epi32(c0, c0)), 12);
    const __m256i v2 = _mm256_srai_epi32(_mm256_add_epi32(l[2], _mm256_unpacklo_epi32(c1, c1)), 12);
    const __m256i v3 = _mm256_srai_epi32(_mm256_add_epi32(l[3], _mm256_unpackhi_epi32(c1, c1)), 12);
    // The two saturating packs clamp to 0..255, and as they stay within a half, each half keeps
    // its own sixteen pixels in order.
    return _mm256_packus_epi16(_mm256_packs_epi32(v0, v1), _mm256_packs_epi32(v2, v3));
}

// Eight chroma samples for each half: the first eight of `samples` in the low half, the next
// eight in the high one, widened to 16 bits.
KORVANE_AVX2_ONLY inline __m256i chromaHalves(const uint8_t* samples) {
    const __m256i both =
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
    // 0x50 selects the 64-bit quarters 0, 0, 1, 1, so samples 0-7 and 8-15 each sit at the bottom
    // of a half, where the unpack reads. The upper part that the cast leaves undefined is not
    // selected.
    return _mm256_unpacklo_epi8(_mm256_permute4x64_epi64(both, 0x50), _mm256_setzero_si256());
}

} // namespace

KORVANE_AVX2_ONLY int YuvRowConverterAvx2::convert(const uint8_t* luma, const uint8_t* u,
                                                   const uint8_t* v, int step, QRgb* out,
                                                   int width) const {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lumaFactor = _mm256_set1_epi16(int16_t(m_f.luma));
    const __m256i redV = _mm256_set1_epi16(int16_t(m_f.redV));
    const __m256i blueU = _mm256_set1_epi16(int16_t(m_f.blueU));
    // Each lane holds -greenU in its low 16 bits and -greenV above, the order in which u and v are
    // interleaved for the multiply-add.
    const __m256i greenUV = _mm256_set1_epi32(
        int32_t((uint32_t(uint16_t(-m_f.greenV)) << 16) | uint32_t(uint16_t(-m_f.greenU))));
    const __m256i offset = _mm256_set1_epi32(2048 - m_f.black * m_f.luma);
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i lowBytes = _mm256_set1_epi16(0xFF);
    const __m256i opaque = _mm256_set1_epi8(char(0xFF));
    const bool uFirst = u < v;
    const uint8_t* pairs = std::min(u, v);
    int x = 0;
    // Only full groups enter, so nothing is read or written past the row; a width below 32 returns
    // 0.
    for (; x + 32 <= width; x += 32) {
        __m256i us, vs;
        if (step == 1) {
            us = chromaHalves(u + x / 2);
            vs = chromaHalves(v + x / 2);
        } else {
            // The sixteen pairs of each half's pixels lie in that half already.
            const __m256i both = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + x));
            const __m256i first = _mm256_and_si256(both, lowBytes);
            const __m256i second = _mm256_srli_epi16(both, 8);
            us = uFirst ? first : second;
            vs = uFirst ? second : first;
        }
        us = _mm256_sub_epi16(us, half);
        vs = _mm256_sub_epi16(vs, half);
        __m256i r0, r1, b0, b1;
        times(vs, redV, offset, r0, r1);
        times(us, blueU, offset, b0, b1);
        const __m256i g0 =
            _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(us, vs), greenUV), offset);
        const __m256i g1 =
            _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(us, vs), greenUV), offset);

        const __m256i ys = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma + x));
        __m256i l[4];
        times(_mm256_unpacklo_epi8(ys, zero), lumaFactor, zero, l[0], l[1]);
        times(_mm256_unpackhi_epi8(ys, zero), lumaFactor, zero, l[2], l[3]);

        const __m256i red = channel(l, r0, r1);
        const __m256i green = channel(l, g0, g1);
        const __m256i blue = channel(l, b0, b1);
        const __m256i blueGreen0 = _mm256_unpacklo_epi8(blue, green);
        const __m256i blueGreen1 = _mm256_unpackhi_epi8(blue, green);
        const __m256i redAlpha0 = _mm256_unpacklo_epi8(red, opaque);
        const __m256i redAlpha1 = _mm256_unpackhi_epi8(red, opaque);
        // Pixels 0-3, 4-7, 8-11 and 12-15 of each half.
        const __m256i p0 = _mm256_unpacklo_epi16(blueGreen0, redAlpha0);
        const __m256i p1 = _mm256_unpackhi_epi16(blueGreen0, redAlpha0);
        const __m256i p2 = _mm256_unpacklo_epi16(blueGreen1, redAlpha1);
        const __m256i p3 = _mm256_unpackhi_epi16(blueGreen1, redAlpha1);
        auto* to = reinterpret_cast<__m256i*>(out + x);
        // p0 holds pixels 0-3 and 16-19, p1 holds 4-7 and 20-23. Selector 0x20 joins their low
        // halves into pixels 0-7, and 0x31 their high halves into 16-23, so the four stores run in
        // row order.
        _mm256_storeu_si256(to, _mm256_permute2x128_si256(p0, p1, 0x20));
        _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(p2, p3, 0x20));
        _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(p0, p1, 0x31));
        _mm256_storeu_si256(to + 3, _mm256_permute2x128_si256(p2, p3, 0x31));
    }
    return x;
}

} // namespace korvane
