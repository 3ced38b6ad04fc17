/*
 * Converts rows of YCbCr samples to RGB in fixed-point arithmetic, with factors scaled by 4096 and
 * chosen once from the frame's colour space and range. A row passes through up to three stages
 * that hand on the position x: groups of 32 pixels through AVX2, groups of 16 through SSE2, and
 * the rest one pixel at a time. The stages have to agree bit for bit, so a change to the formula
 * or the rounding belongs in all of them. The choice of path is process-wide and held in an
 * atomic.
 */
#include "controls/media/YuvRowConverter.h"

#include "controls/media/YuvRowConverterAvx2.h"

#include <algorithm>
#include <atomic>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace korvane {

namespace {

YuvRowConverter::Path offeredPath() {
    return __builtin_cpu_supports("avx2") ? YuvRowConverter::Path::Avx2
                                          : YuvRowConverter::Path::Sse2;
}

// A function-local static, so the processor is asked on first use and the initialisation is
// thread-safe.
std::atomic<YuvRowConverter::Path>& widestPath() {
    static std::atomic<YuvRowConverter::Path> widest{offeredPath()};
    return widest;
}

} // namespace

YuvRowConverter::Path YuvRowConverter::path() {
    return widestPath().load(std::memory_order_relaxed);
}

void YuvRowConverter::setWidestPathForTesting(Path widest) {
    // The minimum relies on Path listing Sse2 before Avx2: asking for Avx2 on a processor without
    // it leaves Sse2.
    widestPath().store(std::min(widest, offeredPath()));
}

YuvRowConverter::YuvRowConverter(const QVideoFrameFormat& format) {
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    // High-definition frames are BT.709; frames that say nothing or BT.601 use BT.601.
    const bool hd = format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709;
    // Outside full range, the 219 steps of luma from 16 to 235 are stretched to 255: 4096 * 255 /
    // 219 is about 4769. Full range keeps luma at 4096, a factor of exactly 1.
    if (hd)
        m_f = full ? YuvFactors{4096, 0, 6450, 767, 1917, 7601}
                   : YuvFactors{4769, 16, 7344, 873, 2183, 8652};
    else
        m_f = full ? YuvFactors{4096, 0, 5743, 1410, 2925, 7258}
                   : YuvFactors{4769, 16, 6537, 1605, 3330, 8263};
}

namespace {

inline uint32_t clampByte(int value) {
    return uint32_t(std::clamp(value, 0, 255));
}

} // namespace

QRgb YuvRowConverter::pixel(int y, int u, int v) const {
    // Adding 2048, half of 4096, makes the later shift round to nearest. With black 16 and luma
    // 4769, Y = 235 and neutral chroma give 219 * 4769 + 2048 = 1046459, and the shift by 12 makes
    // 255.
    const int l = (y - m_f.black) * m_f.luma + 2048;
    u -= 128;
    v -= 128;
    const int r = (l + m_f.redV * v) >> 12;
    const int g = (l - m_f.greenU * u - m_f.greenV * v) >> 12;
    const int b = (l + m_f.blueU * u) >> 12;
    return 0xFF000000u | (clampByte(r) << 16) | (clampByte(g) << 8) | clampByte(b);
}

void YuvRowConverter::convertPlain(const uint8_t* luma, const uint8_t* u, const uint8_t* v,
                                   int step, QRgb* out, int width) const {
    for (int x = 0; x < width; ++x) {
        // Pixels 0 and 1 share sample 0, pixels 2 and 3 share sample 1, which lies at byte 2 when
        // step is 2.
        const int chroma = (x / 2) * step;
        out[x] = pixel(luma[x], u[chroma], v[chroma]);
    }
}

void YuvRowConverter::convert(const uint8_t* luma, const uint8_t* u, const uint8_t* v, int step,
                              QRgb* out, int width) const {
    int x = 0;
    // For width 50, AVX2 covers pixels 0 to 31, the SSE2 loop 32 to 47 and the plain loop 48 and
    // 49.
    if (path() == Path::Avx2) x = YuvRowConverterAvx2(m_f).convert(luma, u, v, step, out, width);
#ifdef __SSE2__
    // Sixteen pixels at a time in 32-bit lanes, the plain formula term for term:
    // channel = (Y * luma + chroma terms + 2048 - black * luma) >> 12, saturated to a byte. The
    // chroma terms are worked out once per sample and then doubled for its two pixels.
    const __m128i zero = _mm_setzero_si128();
    const __m128i lumaFactor = _mm_set1_epi16(int16_t(m_f.luma));
    const __m128i redV = _mm_set1_epi16(int16_t(m_f.redV));
    const __m128i blueU = _mm_set1_epi16(int16_t(m_f.blueU));
    // (u, v) pairs times (-greenU, -greenV).
    const __m128i greenUV = _mm_set1_epi32(
        int32_t((uint32_t(uint16_t(-m_f.greenV)) << 16) | uint32_t(uint16_t(-m_f.greenU))));
    const __m128i offset = _mm_set1_epi32(2048 - m_f.black * m_f.luma);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    const __m128i opaque = _mm_set1_epi8(char(0xFF));
    const bool uFirst = u < v;
    // Read only when the samples alternate; the lower of the two pointers is then the start of the
    // pairs.
    const uint8_t* pairs = std::min(u, v);
    const auto lumaTimes = [&](__m128i samples, __m128i& low, __m128i& high) {
        // A product such as 255 * 4769 does not fit 16 bits, so its low and high halves are
        // computed apart and interleaved into 32-bit lanes.
        const __m128i lo = _mm_mullo_epi16(samples, lumaFactor);
        const __m128i hi = _mm_mulhi_epi16(samples, lumaFactor);
        low = _mm_unpacklo_epi16(lo, hi);
        high = _mm_unpackhi_epi16(lo, hi);
    };
    const auto times = [](__m128i samples, __m128i factor, __m128i add, __m128i& low,
                          __m128i& high) {
        const __m128i lo = _mm_mullo_epi16(samples, factor);
        const __m128i hi = _mm_mulhi_epi16(samples, factor);
        low = _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), add);
        high = _mm_add_epi32(_mm_unpackhi_epi16(lo, hi), add);
    };
    // Sixteen channel values from four groups of luma terms and two of chroma terms.
    const auto channel = [](const __m128i* l, __m128i c0, __m128i c1) {
        const __m128i v0 = _mm_srai_epi32(_mm_add_epi32(l[0], _mm_unpacklo_epi32(c0, c0)), 12);
        const __m128i v1 = _mm_srai_epi32(_mm_add_epi32(l[1], _mm_unpackhi_epi32(c0, c0)), 12);
        const __m128i v2 = _mm_srai_epi32(_mm_add_epi32(l[2], _mm_unpacklo_epi32(c1, c1)), 12);
        const __m128i v3 = _mm_srai_epi32(_mm_add_epi32(l[3], _mm_unpackhi_epi32(c1, c1)), 12);
        // Signed saturation to 16 bits followed by unsigned saturation to 8 gives the same result
        // as clampByte.
        return _mm_packus_epi16(_mm_packs_epi32(v0, v1), _mm_packs_epi32(v2, v3));
    };
    for (; x + 16 <= width; x += 16) {
        __m128i us, vs;
        if (step == 1) {
            us = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2)),
                                   zero);
            vs = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2)),
                                   zero);
        } else {
            // Sixteen pixels take eight pairs, which are sixteen bytes, so the byte offset into
            // the pairs equals x.
            const __m128i both = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + x));
            const __m128i first = _mm_and_si128(both, lowBytes);
            const __m128i second = _mm_srli_epi16(both, 8);
            us = uFirst ? first : second;
            vs = uFirst ? second : first;
        }
        us = _mm_sub_epi16(us, half);
        vs = _mm_sub_epi16(vs, half);
        __m128i r0, r1, b0, b1;
        times(vs, redV, offset, r0, r1);
        times(us, blueU, offset, b0, b1);
        // One multiply-add yields -greenU * u - greenV * v per lane; u has to be interleaved first
        // to meet the factor in the low half of greenUV.
        const __m128i g0 =
            _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(us, vs), greenUV), offset);
        const __m128i g1 =
            _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(us, vs), greenUV), offset);

        const __m128i ys = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x));
        __m128i l[4];
        lumaTimes(_mm_unpacklo_epi8(ys, zero), l[0], l[1]);
        lumaTimes(_mm_unpackhi_epi8(ys, zero), l[2], l[3]);

        const __m128i red = channel(l, r0, r1);
        const __m128i green = channel(l, g0, g1);
        const __m128i blue = channel(l, b0, b1);
        // Bytes B, G, R, A of each pixel in memory.
        const __m128i blueGreen0 = _mm_unpacklo_epi8(blue, green);
        const __m128i blueGreen1 = _mm_unpackhi_epi8(blue, green);
        const __m128i redAlpha0 = _mm_unpacklo_epi8(red, opaque);
        const __m128i redAlpha1 = _mm_unpackhi_epi8(red, opaque);
        auto* to = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(blueGreen0, redAlpha0));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(blueGreen0, redAlpha0));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(blueGreen1, redAlpha1));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(blueGreen1, redAlpha1));
    }
#endif
    // x is a multiple of 16 here, so the remainder starts on a new chroma sample and the pairing
    // in convertPlain, which counts from 0 again, still holds.
    convertPlain(luma + x, u + (x / 2) * step, v + (x / 2) * step, step, out + x, width - x);
}

} // namespace korvane
