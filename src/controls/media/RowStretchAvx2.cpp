#include "controls/media/RowStretchAvx2.h"

#include "controls/media/SourcePairs.h"
#include "controls/media/StretchColumns.h"

#include <immintrin.h>

#define KORVANE_AVX2_ONLY __attribute__((target("avx2")))

namespace korvane {

namespace {

// Four blended pixels as signed 16-bit channels less 128: the channel pairs (a, b) are flipped to
// signed by taking 128 off, then every channel is keep * (a - 128) + weight * (b - 128) =
// keep * a + weight * b - 32768, which fits 16 bits for keep + weight = 256 with both at most
// 255; the shift keeps the whole part.
KORVANE_AVX2_ONLY inline __m256i blendFour(const uint32_t* from, const int32_t* left,
                                           const uint8_t* weights) {
    const __m256i pairs =
        _mm256_inserti128_si256(_mm256_castsi128_si256(loadTwoPairs(from, left[0], left[1])),
                                loadTwoPairs(from, left[2], left[3]), 1);
    const __m256i interleave = _mm256_broadcastsi128_si256(pairInterleave());
    const __m256i channels =
        _mm256_xor_si256(_mm256_shuffle_epi8(pairs, interleave), _mm256_set1_epi8(char(0x80)));
    const __m256i sums = _mm256_maddubs_epi16(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)), channels);
    return _mm256_srai_epi16(sums, 8);
}

} // namespace

KORVANE_AVX2_ONLY void RowStretchAvx2::stretchRow(uint32_t* to, const uint32_t* from) const {
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    // Locals, so that the stores into the row need not be taken as changing them.
    const int32_t* left = m_columns.left();
    const uint8_t* weights = m_columns.pairWeights();
    const size_t count = m_columns.count();
    size_t i = 0;
    for (; i + 8 <= count; i += 8, left += 8, weights += 64) {
        // The pack takes the halves of its two sources in turn: pixels 0 1 4 5 | 2 3 6 7.
        const __m256i packed = _mm256_packs_epi16(blendFour(from, left, weights),
                                                  blendFour(from, left + 4, weights + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_xor_si256(_mm256_permute4x64_epi64(packed, 0xd8), bias));
    }
    m_columns.blendFrom(i, to, from);
    m_columns.copyUnblended(i, to, from);
}

} // namespace korvane
