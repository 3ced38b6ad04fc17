#include "controls/media/RowStretchAvx2.h"

#include "controls/media/PremultipliedBlend.h"

#include "graphics/BilinearFour.h"

#include <immintrin.h>

namespace korvane {

namespace {

constexpr size_t kGroup = 8;
// Where each pixel of a group puts its weights: the first register holds pixels 0, 1 | 4, 5 and
// the second 2, 3 | 6, 7, so that packing the two gives 0 to 3 | 4 to 7 in place.
constexpr size_t kSlot[kGroup] = {0, 1, 4, 5, 2, 3, 6, 7};

// The source pairs (pixels a, a + 1 and b, b + 1) of two target pixels.
KORVANE_AVX2 inline __m128i pairsOfTwo(const uint32_t* from, int32_t a, int32_t b) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + a));
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(from + b)));
}

// The source pairs of four target pixels: pixels p0, p1 in the low half, p2, p3 in the high one.
KORVANE_AVX2 inline __m256i pairsOfFour(const uint32_t* from, int32_t p0, int32_t p1, int32_t p2,
                                        int32_t p3) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(pairsOfTwo(from, p0, p1)),
                                   pairsOfTwo(from, p2, p3), 1);
}

// Four blended pixels as signed 16-bit channels less 128: the bytes of each pair (a, b) are
// interleaved channel by channel and flipped to signed by taking 128 off, then every channel is
// keep * (a - 128) + weight * (b - 128) = keep * a + weight * b - 32768, which fits 16 bits for
// keep + weight = 256 with both at most 255; the shift keeps the whole part.
KORVANE_AVX2 inline __m256i blendFour(__m256i pairs, const uint8_t* weights) {
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                         7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    const __m256i channels = _mm256_xor_si256(_mm256_shuffle_epi8(pairs, interleave), bias);
    const __m256i sums = _mm256_maddubs_epi16(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)), channels);
    return _mm256_srai_epi16(sums, 8);
}

} // namespace

RowStretchAvx2::RowStretchAvx2(const int32_t* left, const uint16_t* weight, size_t count)
    : m_left(left), m_weight(weight), m_count(count) {
    const size_t groups = count / kGroup;
    m_pairWeights.resize(groups * kGroup * 8);
    for (size_t i = 0; i < groups * kGroup; ++i) {
        uint8_t keep = uint8_t(256 - weight[i]);
        uint8_t take = uint8_t(weight[i]);
        if (weight[i] == 0 || weight[i] == 256) {
            m_copied.push_back({int32_t(i), left[i] + (weight[i] == 256 ? 1 : 0)});
            keep = take = 128; // any pair summing to 256: the copy replaces the result
        }
        uint8_t* slot = m_pairWeights.data() + (i - i % kGroup + kSlot[i % kGroup]) * 8;
        for (int channel = 0; channel < 4; ++channel) {
            slot[channel * 2] = keep;
            slot[channel * 2 + 1] = take;
        }
    }
}

KORVANE_AVX2 void RowStretchAvx2::stretchRow(uint32_t* to, const uint32_t* from) const {
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    // Locals, so that the stores into the row need not be taken as changing them.
    const int32_t* left = m_left;
    const uint8_t* weights = m_pairWeights.data();
    const size_t count = m_count;
    size_t i = 0;
    for (; i + kGroup <= count; i += kGroup, left += kGroup, weights += kGroup * 8) {
        const __m256i first =
            blendFour(pairsOfFour(from, left[0], left[1], left[4], left[5]), weights);
        const __m256i second =
            blendFour(pairsOfFour(from, left[2], left[3], left[6], left[7]), weights + 32);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                            _mm256_xor_si256(_mm256_packs_epi16(first, second), bias));
    }
    for (; i < count; ++i)
        to[i] = blendPremultiplied(from[m_left[i]], from[m_left[i] + 1], m_weight[i]);
    for (const Copied& copied : m_copied)
        to[copied.target] = from[copied.source];
}

} // namespace korvane
