// The sampling of turned drawing: one row at a time, or four rows side by side with AVX2.
#include "graphics/TurnedSampler.h"

#include "core/RowBands.h"
#include "graphics/BilinearFour.h"
#include "graphics/BilinearSample.h"

#include <climits>
#include <cstring>

namespace korvane {

namespace {

// The bounds are doubles so that source positions compare with them directly, and the upper bounds
// are exclusive. lastCol and lastRow are the last pixels that still belong to the area, beyond
// which no neighbour may be read.
struct Area {
    double left, right, bottom, top; // left <= x < right, bottom <= y < top
    int32_t lastCol, lastRow;
};

// With left 10 and width 5 the area covers positions 10 up to but not including 15, and lastCol is
// 14.
Area areaOf(const TurnSampling& t) {
    return {double(t.left),       double(t.left) + t.width,
            double(t.bottom),     double(t.bottom) + t.height,
            t.left + t.width - 1, t.bottom + t.height - 1};
}

// The source position of a row's first column.
void rowStart(const TurnSampling& t, int32_t r, double& xs, double& ys) {
    // The halves are whole-number divisions, and both walks rely on the same rounding: with
    // offsetX 3 and width 5, u is -3 - 2 = -5.
    const double u = double(-t.offsetX - t.width / 2), v = double(r - t.offsetY - t.height / 2);
    // One column further raises u by 1, which adds cx1 to xs and takes sy1 from ys. Those are the
    // steps the column loops make.
    xs = u * t.cx1 + v * t.sx1 + t.centreX;
    ys = v * t.cy1 - u * t.sy1 + t.centreY;
}

// Sample positions inside the area are never negative, so truncation rounds them down.
void sampleBilinear(const PixelView& src, const Area& area, double xs, double ys, uint8_t* out) {
    const int32_t ix = int32_t(xs), iy = int32_t(ys);
    // In the last column the weight of the right neighbour is 0 and its pointer stays on the pixel
    // itself, so nothing outside the area is read or blended in. With lastCol 14, position 13.25
    // gives weight 0.25, while 14.6 takes pixel 14 alone.
    const double fx = ix >= area.lastCol ? 0.0 : xs - ix;
    const double fy = iy >= area.lastRow ? 0.0 : ys - iy;
    const uint8_t* p00 = src.at(ix, iy);
    const uint8_t* p10 = ix >= area.lastCol ? p00 : p00 + 4;
    // The step to the row above in bytes, which relies on rows lying width * 4 bytes apart.
    const int64_t up = iy >= area.lastRow ? 0 : int64_t(src.width) * 4;
    bilinearSample(p00, p10, p00 + up, p10 + up, (1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy,
                   fx * fy, out);
}

void sampleRow(const TurnSampling& t, const Area& area, int32_t r, uint8_t* square) {
    double xs = 0, ys = 0;
    rowStart(t, r, xs, ys);
    uint8_t* row = square + int64_t(r) * t.side * 4;
    // Positions are summed up rather than computed from c, because sampleFourRows does the same
    // and both must round alike.
    for (int32_t c = 0; c < t.side; ++c, xs += t.cx1, ys -= t.sy1) {
        // The test comes before the conversion to whole numbers, and its negated form also sends a
        // NaN position to the transparent branch.
        if (!(xs >= area.left && xs < area.right && ys >= area.bottom && ys < area.top))
            std::memset(row + int64_t(c) * 4, 0, 4);
        else if (t.bilinear)
            sampleBilinear(t.source, area, xs, ys, row + int64_t(c) * 4);
        else
            std::memcpy(row + int64_t(c) * 4, t.source.at(int32_t(xs), int32_t(ys)), 4);
    }
}

// Rows r .. r + 3 at once, one row a lane: each lane's position goes through the same additions
// as in sampleRow. Lanes outside the area read a clamped position and write 0.
KORVANE_AVX2 void sampleFourRows(const TurnSampling& t, const Area& area, int32_t r,
                                 uint8_t* square) {
    // The aligned loads below need these arrays on a 32-byte boundary.
    alignas(32) double startX[4], startY[4];
    for (int k = 0; k < 4; ++k)
        rowStart(t, r + k, startX[k], startY[k]);
    __m256d xs = _mm256_load_pd(startX), ys = _mm256_load_pd(startY);
    const __m256d stepX = _mm256_set1_pd(t.cx1), stepY = _mm256_set1_pd(t.sy1);
    const __m256d left = _mm256_set1_pd(area.left), right = _mm256_set1_pd(area.right);
    const __m256d bottom = _mm256_set1_pd(area.bottom), top = _mm256_set1_pd(area.top);
    const __m128i firstCol = _mm_set1_epi32(t.left), lastCol = _mm_set1_epi32(area.lastCol);
    const __m128i firstRow = _mm_set1_epi32(t.bottom), lastRow = _mm_set1_epi32(area.lastRow);
    const __m128i one = _mm_set1_epi32(1), rowPixels = _mm_set1_epi32(t.source.width);
    // Picks the low half of each 64-bit lane, which shrinks a mask of four doubles to one of four
    // 32-bit pixels.
    const __m256i laneOfEach = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const auto* pixels = reinterpret_cast<const uint32_t*>(t.source.bits);
    uint32_t* rows[4];
    for (int k = 0; k < 4; ++k)
        rows[k] = reinterpret_cast<uint32_t*>(square + int64_t(r + k) * t.side * 4);

    for (int32_t c = 0; c < t.side;
         ++c, xs = _mm256_add_pd(xs, stepX), ys = _mm256_sub_pd(ys, stepY)) {
        const __m256d inside = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(xs, left, _CMP_GE_OQ),
                                                           _mm256_cmp_pd(xs, right, _CMP_LT_OQ)),
                                             _mm256_and_pd(_mm256_cmp_pd(ys, bottom, _CMP_GE_OQ),
                                                           _mm256_cmp_pd(ys, top, _CMP_LT_OQ)));
        // With all four lanes outside there is nothing to read, so the loads are skipped.
        if (_mm256_movemask_pd(inside) == 0) {
            rows[0][c] = rows[1][c] = rows[2][c] = rows[3][c] = 0;
            continue;
        }
        // Some lanes may still be outside here. Clamping gives them a readable pixel, whose value
        // the mask below removes.
        const __m128i ix = _mm_min_epi32(_mm_max_epi32(_mm256_cvttpd_epi32(xs), firstCol), lastCol);
        const __m128i iy = _mm_min_epi32(_mm_max_epi32(_mm256_cvttpd_epi32(ys), firstRow), lastRow);
        // At the area's last column or row the neighbour is not used and its weight is 0.
        const __m128i atLastCol = _mm_cmpeq_epi32(ix, lastCol);
        const __m128i atLastRow = _mm_cmpeq_epi32(iy, lastRow);
        // The comparison masks are widened with their sign, so a set lane becomes 64 one bits and
        // clears its whole weight.
        const __m256d fx = _mm256_andnot_pd(_mm256_castsi256_pd(_mm256_cvtepi32_epi64(atLastCol)),
                                            _mm256_sub_pd(xs, _mm256_cvtepi32_pd(ix)));
        const __m256d fy = _mm256_andnot_pd(_mm256_castsi256_pd(_mm256_cvtepi32_epi64(atLastRow)),
                                            _mm256_sub_pd(ys, _mm256_cvtepi32_pd(iy)));
        const __m128i i00 = _mm_add_epi32(_mm_mullo_epi32(iy, rowPixels), ix);
        // A set lane of atLastCol is -1, so the step to the right neighbour becomes 1 - 1 = 0
        // there.
        const __m128i i10 = _mm_add_epi32(i00, _mm_add_epi32(one, atLastCol));
        const __m128i up = _mm_andnot_si128(atLastRow, rowPixels);
        const FourWeights w = bilinearWeights(fx, fy);
        __m128i sample;
        if (t.bilinear) {
            sample =
                bilinearFour(loadFour(pixels, i00), loadFour(pixels, i10),
                             loadFour(pixels, _mm_add_epi32(i00, up)),
                             loadFour(pixels, _mm_add_epi32(i10, up)), w.w00, w.w10, w.w01, w.w11);
        } else {
            sample = loadFour(pixels, i00);
        }
        const __m128i keep = _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(_mm256_castpd_si256(inside), laneOfEach));
        // Lanes outside the area become 0, the same transparent black that sampleRow writes.
        sample = _mm_and_si128(sample, keep);
        rows[0][c] = uint32_t(_mm_extract_epi32(sample, 0));
        rows[1][c] = uint32_t(_mm_extract_epi32(sample, 1));
        rows[2][c] = uint32_t(_mm_extract_epi32(sample, 2));
        rows[3][c] = uint32_t(_mm_extract_epi32(sample, 3));
    }
}

} // namespace

void sampleTurnedSquare(const TurnSampling& turn, uint8_t* square) {
    const Area area = areaOf(turn);
    // The four-row walk addresses the source with 32-bit pixel indices.
    const bool four = vectorSamplingAvailable() &&
                      int64_t(turn.source.width) * turn.source.rows <= int64_t(INT32_MAX);
    // A band's rows go four at a time and the rest singly: rows 0 to 9 run as 0-3, 4-7, 8 and 9.
    // Each row writes only its own part of the square, so bands do not depend on each other.
    forEachRowBand(turn.side, turn.side, [&](int32_t firstRow, int32_t endRow) {
        int32_t r = firstRow;
        if (four)
            for (; r + 4 <= endRow; r += 4)
                sampleFourRows(turn, area, r, square);
        for (; r < endRow; ++r)
            sampleRow(turn, area, r, square);
    });
}

} // namespace korvane
