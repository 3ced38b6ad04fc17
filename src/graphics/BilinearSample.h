#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace korvane {

// One bilinear sample of premultiplied 32-bit pixels: each of the four bytes is
// p00 * w00 + p10 * w10 + p01 * w01 + p11 * w11, added in that order in double precision and
// rounded down. Two bytes a register, so every byte goes through exactly the same operations
// as the plain formula; terms of weight 0 add exactly nothing.
inline void bilinearSample(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01,
                           const uint8_t* p11, double w00, double w10, double w01, double w11,
                           uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    auto widen = [&](const uint8_t* p, __m128d& low, __m128d& high) {
        int32_t bytes;
        std::memcpy(&bytes, p, 4);
        const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero);
        const __m128i ints = _mm_unpacklo_epi16(words, zero);
        low = _mm_cvtepi32_pd(ints);
        high = _mm_cvtepi32_pd(_mm_shuffle_epi32(ints, _MM_SHUFFLE(1, 0, 3, 2)));
    };
    __m128d l00, h00, l10, h10, l01, h01, l11, h11;
    widen(p00, l00, h00);
    widen(p10, l10, h10);
    widen(p01, l01, h01);
    widen(p11, l11, h11);
    const __m128d a = _mm_set1_pd(w00), b = _mm_set1_pd(w10), c = _mm_set1_pd(w01),
                  d = _mm_set1_pd(w11);
    const __m128d low = _mm_add_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(l00, a), _mm_mul_pd(l10, b)), _mm_mul_pd(l01, c)),
        _mm_mul_pd(l11, d));
    const __m128d high = _mm_add_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(h00, a), _mm_mul_pd(h10, b)), _mm_mul_pd(h01, c)),
        _mm_mul_pd(h11, d));
    // Truncation is rounding down here: no sum is negative.
    const __m128i ints = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(ints, zero), zero);
    const int32_t packed = _mm_cvtsi128_si32(bytes);
    std::memcpy(out, &packed, 4);
}

} // namespace korvane
