/*
 * Widens or narrows a picture along its rows by blending neighbouring source pixels with integer
 * weights. draw checks the case, clips the strip to the target, works out the column pattern once
 * and hands each row to one of three instruction paths. The path setting is shared by the whole
 * process and read once per draw, so a change takes effect at the next call.
 */
#include "controls/media/RowStretch.h"

#include "controls/media/RowStretchAvx2.h"
#include "controls/media/RowStretchAvx512.h"
#include "controls/media/StretchColumns.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace korvane {

namespace {

RowStretch::Path offeredPath() {
    // The AVX-512 rows use byte permutes, which need VBMI on top of the byte and word
    // instructions.
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
        return RowStretch::Path::Avx512;
    if (__builtin_cpu_supports("avx2")) return RowStretch::Path::Avx2;
    return RowStretch::Path::Sse2;
}

std::atomic<RowStretch::Path>& widestPath() {
    // Set from the processor on first use; atomic, so that one thread can change it while another
    // draws.
    static std::atomic<RowStretch::Path> widest{offeredPath()};
    return widest;
}

// One row: target pixel i blends source pixels left[i] and left[i] + 1 by weight[i]. The pair
// always lies inside the row, so two neighbouring pixels are read as one.
void stretchRow(uint32_t* to, const uint32_t* from, const StretchColumns& columns,
                const uint16_t* weights) {
    const int32_t* left = columns.left();
    const size_t count = columns.count();
    size_t i = 0;
#ifdef __SSE2__
    // Four target pixels at a time: each source pair is unpacked to 16-bit channels,
    // multiplied by (256 - weight, weight) and the two halves added.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
        const __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + left[i]));
        const __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + left[i + 1]));
        const __m128i p2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + left[i + 2]));
        const __m128i p3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + left[i + 3]));
        const __m128i* w = reinterpret_cast<const __m128i*>(weights + i * 8);
        const __m128i m0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p0, zero), _mm_loadu_si128(w));
        const __m128i m1 = _mm_mullo_epi16(_mm_unpacklo_epi8(p1, zero), _mm_loadu_si128(w + 1));
        const __m128i m2 = _mm_mullo_epi16(_mm_unpacklo_epi8(p2, zero), _mm_loadu_si128(w + 2));
        const __m128i m3 = _mm_mullo_epi16(_mm_unpacklo_epi8(p3, zero), _mm_loadu_si128(w + 3));
        // A channel's sum is at most 255 * 256 = 65280, which unsigned 16 bits hold. For 200 and
        // 100 at weight 64 it is 200 * 192 + 100 * 64 = 44800, and the shift gives 175.
        const __m128i s01 = _mm_srli_epi16(
            _mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), 8);
        const __m128i s23 = _mm_srli_epi16(
            _mm_add_epi16(_mm_unpacklo_epi64(m2, m3), _mm_unpackhi_epi64(m2, m3)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(s01, s23));
    }
#endif
    // Takes the up to three pixels left over, or the whole row where SSE2 is not compiled in.
    columns.blendFrom(i, to, from);
}

} // namespace

bool RowStretch::draw(QImage& target, int x, int y, int cx, int h, const QImage& source, int w) {
    constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
    if (target.format() != kFormat || source.format() != kFormat) return false;
    if (w <= 0 || h <= 0 || source.width() < w || source.height() < h) return false;
    if (cx <= 0) return true;
    // Wider strips than any picture has would overflow the column arithmetic.
    constexpr int kWidest = 1 << 20;
    if (w > kWidest || cx > kWidest) return false;
    // first and last count columns of the strip, not of the target: x = -5, cx = 20 and a target
    // 10 wide give 5 and 15, ten pixels starting at target column 0.
    const int first = std::max(0, -x);
    const int last = std::min(cx, target.width() - x);
    const int top = std::max(0, -y);
    const int bottom = std::min(h, target.height() - y);
    if (first >= last || top >= bottom) return true;
    const size_t count = size_t(last - first);
    const qsizetype targetStride = target.bytesPerLine();
    // bits() detaches a target that shares its pixels, so it is called once, ahead of the row
    // loops, and only when something will be drawn.
    uchar* targetBits = target.bits() + (y + top) * targetStride + (x + first) * 4;
    // A single column has no right neighbour to form the pair that the blending reads.
    if (w == 1) {
        // One source column: every pixel of a row is that row's pixel.
        for (int row = top; row < bottom; ++row, targetBits += targetStride)
            std::fill_n(reinterpret_cast<uint32_t*>(targetBits), count,
                        reinterpret_cast<const uint32_t*>(source.constScanLine(row))[0]);
        return true;
    }

    const StretchColumns columns(first, count, w, cx);
    const auto sourceRow = [&source](int row) {
        return reinterpret_cast<const uint32_t*>(source.constScanLine(row));
    };
    switch (path()) {
    case Path::Avx512: {
        // Takes the full source width, not w: its 64-byte loads may reach past w but must stay
        // inside the row.
        const RowStretchAvx512 rows(columns, source.width());
        for (int row = top; row < bottom; ++row, targetBits += targetStride)
            rows.stretchRow(reinterpret_cast<uint32_t*>(targetBits), sourceRow(row));
        return true;
    }
    case Path::Avx2: {
        const RowStretchAvx2 rows(columns);
        for (int row = top; row < bottom; ++row, targetBits += targetStride)
            rows.stretchRow(reinterpret_cast<uint32_t*>(targetBits), sourceRow(row));
        return true;
    }
    case Path::Sse2:
        break;
    }
    // Each weight four times as (256 - weight) then four times as weight, one per channel.
    std::vector<uint16_t> weights(count * 8);
    for (size_t k = 0; k < count; ++k) {
        // Sixteen bits, because a weight of 0 makes its counterpart 256, too large for a byte.
        std::fill_n(weights.begin() + ptrdiff_t(k * 8), 4, uint16_t(256 - columns.weight()[k]));
        std::fill_n(weights.begin() + ptrdiff_t(k * 8 + 4), 4, columns.weight()[k]);
    }
    for (int row = top; row < bottom; ++row, targetBits += targetStride) {
        stretchRow(reinterpret_cast<uint32_t*>(targetBits), sourceRow(row), columns,
                   weights.data());
    }
    return true;
}

RowStretch::Path RowStretch::path() {
    return widestPath().load(std::memory_order_relaxed);
}

void RowStretch::setWidestPathForTesting(Path widest) {
    // Path runs from narrowest to widest, so min caps the request at what the processor has;
    // asking for Avx512 restores the default.
    widestPath().store(std::min(widest, offeredPath()));
}

} // namespace korvane
