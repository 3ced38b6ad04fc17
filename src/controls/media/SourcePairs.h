#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace korvane {

// The source pairs (pixels a, a + 1 and b, b + 1) of two target pixels of a row stretch, in
// one register: a0 a1 a2 a3 a4 a5 a6 a7 then b's.
inline __m128i loadTwoPairs(const uint32_t* from, int32_t a, int32_t b) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + a));
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(from + b)));
}

// The byte order that interleaves each pair of such a register channel by channel (first
// pixel's byte, second pixel's byte), for a byte shuffle of each 16-byte lane.
inline __m128i pairInterleave() {
    return _mm_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
}

} // namespace korvane
