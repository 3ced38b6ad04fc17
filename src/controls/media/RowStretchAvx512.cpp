#include "controls/media/RowStretchAvx512.h"

#include "controls/media/SourcePairs.h"
#include "controls/media/StretchColumns.h"

#include <immintrin.h>

#include <cstring>

// Where a masked form is called with every lane on, it stands for the plain one, which starts
// from an undefined register that this compiler warns about.
#define KORVANE_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))

namespace korvane {

namespace {

constexpr size_t kGroup = 8;
// Source pixels one window holds: two loads of 64 bytes.
constexpr int kWindow = 32;

// The channel pairs of eight target pixels whose pairs are loaded one by one, interleaved in
// each 16-byte lane.
KORVANE_AVX512 inline __m512i pairsOneByOne(const uint32_t* from, const int32_t* left) {
    const __m256i low =
        _mm256_inserti128_si256(_mm256_castsi128_si256(loadTwoPairs(from, left[0], left[1])),
                                loadTwoPairs(from, left[2], left[3]), 1);
    const __m256i high =
        _mm256_inserti128_si256(_mm256_castsi128_si256(loadTwoPairs(from, left[4], left[5])),
                                loadTwoPairs(from, left[6], left[7]), 1);
    const __m512i pairs = _mm512_maskz_inserti64x4(0xff, _mm512_castsi256_si512(low), high, 1);
    return _mm512_shuffle_epi8(pairs, _mm512_maskz_broadcast_i32x4(0xffff, pairInterleave()));
}

} // namespace

RowStretchAvx512::RowStretchAvx512(const StretchColumns& columns, int sourceWidth)
    : m_columns(columns) {
    const size_t groups = columns.count() / kGroup;
    m_windowStart.assign(groups, -1);
    m_windowBytes.resize(groups);
    // Sources only grow from one column to the next: a run of columns spans its first to last.
    const auto fits = [&columns, sourceWidth](size_t first, size_t last) {
        const int32_t start = columns.left()[first];
        return columns.left()[last] + 1 - start < kWindow && start + kWindow <= sourceWidth;
    };
    for (size_t g = 0; g < groups; ++g) {
        // Two groups that fit one window share it (the second then loads nothing of its own).
        int32_t start = -1;
        if (g % 2 == 1 && m_windowStart[g - 1] >= 0 && fits(g * kGroup - kGroup, g * kGroup + 7))
            start = m_windowStart[g - 1];
        else if (fits(g * kGroup, g * kGroup + 7))
            start = columns.left()[g * kGroup];
        if (start < 0) continue;
        m_windowStart[g] = start;
        for (size_t j = 0; j < kGroup; ++j) {
            // Pixel j's bytes: channel c of its pair's first pixel at (left - start) * 4 + c,
            // of the second four further, in the order first, second for c = 0 to 3. No byte
            // exceeds 127, so the eight are added at once.
            const int32_t offset = columns.left()[g * kGroup + j] - start;
            const uint64_t bytes = uint64_t(offset) * 4 * 0x0101010101010101u + 0x0703060205010400u;
            std::memcpy(m_windowBytes[g].bytes + j * 8, &bytes, 8);
        }
    }
}

KORVANE_AVX512 void RowStretchAvx512::stretchRow(uint32_t* to, const uint32_t* from) const {
    const __m512i bias = _mm512_set1_epi8(char(0x80));
    // The high byte of each 16-bit sum of two groups, the first group's then the second's.
    alignas(64) uint8_t high[64];
    for (int k = 0; k < 64; ++k)
        high[k] = uint8_t(k * 2 + 1);
    const __m512i highBytes = _mm512_load_si512(high);
    // Locals, so that the stores into the row need not be taken as changing them.
    const int32_t* left = m_columns.left();
    const int32_t* windowStart = m_windowStart.data();
    const auto* windowBytes = reinterpret_cast<const uint8_t*>(m_windowBytes.data());
    const uint8_t* weights = m_columns.pairWeights();
    const size_t count = m_columns.count();
    // The channel pairs of one group, interleaved (first pixel's byte, second pixel's byte).
    const auto pairsOf = [&](size_t g) KORVANE_AVX512 {
        const int32_t start = windowStart[g];
        if (start < 0) return pairsOneByOne(from, left + g * kGroup);
        return _mm512_permutex2var_epi8(_mm512_loadu_si512(from + start),
                                        _mm512_load_si512(windowBytes + g * 64),
                                        _mm512_loadu_si512(from + start + 16));
    };
    // Channels flipped to signed by taking 128 off, then every channel is
    // keep * (a - 128) + weight * (b - 128) = keep * a + weight * b - 32768, which fits 16 bits
    // for keep + weight = 256 with both at most 255; its high byte is the blend less 128.
    const auto sumsOf = [&](__m512i pairs, size_t g) KORVANE_AVX512 {
        return _mm512_maddubs_epi16(_mm512_load_si512(weights + g * 64),
                                    _mm512_xor_si512(pairs, bias));
    };
    size_t g = 0;
    for (; (g + 2) * kGroup <= count; g += 2) {
        __m512i first, second;
        if (windowStart[g] >= 0 && windowStart[g + 1] == windowStart[g]) {
            // One window for sixteen pixels, loaded once.
            const __m512i low = _mm512_loadu_si512(from + windowStart[g]);
            const __m512i high16 = _mm512_loadu_si512(from + windowStart[g] + 16);
            first = _mm512_permutex2var_epi8(low, _mm512_load_si512(windowBytes + g * 64), high16);
            second =
                _mm512_permutex2var_epi8(low, _mm512_load_si512(windowBytes + g * 64 + 64), high16);
        } else {
            first = pairsOf(g);
            second = pairsOf(g + 1);
        }
        const __m512i blended =
            _mm512_permutex2var_epi8(sumsOf(first, g), highBytes, sumsOf(second, g + 1));
        _mm512_storeu_si512(to + g * kGroup, _mm512_xor_si512(blended, bias));
    }
    if ((g + 1) * kGroup <= count) {
        // A last group of eight: the high bytes of its sums, stored through a mask.
        const __m512i blended =
            _mm512_maskz_permutexvar_epi8(~__mmask64(0), highBytes, sumsOf(pairsOf(g), g));
        _mm512_mask_storeu_epi32(to + g * kGroup, 0xff, _mm512_xor_si512(blended, bias));
        ++g;
    }
    m_columns.blendFrom(g * kGroup, to, from);
    m_columns.copyUnblended(g * kGroup, to, from);
}

} // namespace korvane
