#pragma once

// The stretch of the transitions written out one pixel and one channel at a time, for checking
// the fast row code byte for byte, and random premultiplied pictures to check it on.

#include "controls/media/RowStretch.h"

#include <QImage>
#include <QScopeGuard>

#include <cmath>
#include <cstdint>
#include <random>

namespace korvane::test {

// Every path of the row stretch, widest first; on a processor that lacks one, asking for it
// takes the next narrower path.
constexpr RowStretch::Path kStretchPaths[] = {RowStretch::Path::Avx512, RowStretch::Path::Avx2,
                                              RowStretch::Path::Sse2};

// Runs check once on each path, then leaves the widest path on however the check ends.
template <typename Check> void onEveryStretchPath(const Check& check) {
    const auto restore =
        qScopeGuard([] { RowStretch::setWidestPathForTesting(RowStretch::Path::Avx512); });
    for (const RowStretch::Path path : kStretchPaths) {
        RowStretch::setWidestPathForTesting(path);
        check();
    }
}

// Random premultiplied pixels: every colour byte at most its alpha, some pixels transparent,
// many opaque.
inline QImage randomPremultiplied(int w, int h, uint32_t seed) {
    std::mt19937 random(seed);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int pick = int(random() % 4);
            const uint32_t alpha = pick == 0 ? 0 : pick == 1 ? uint32_t(random() % 256) : 255;
            uint32_t pixel = alpha << 24;
            for (int shift = 0; shift < 24; shift += 8)
                pixel |= uint32_t(random() % (alpha + 1)) << shift;
            row[x] = pixel;
        }
    }
    return image;
}

// Draws the w columns of source, row for row, into columns x to x + cx - 1 of target: target
// column i (counted from x) takes the source position (i + 0.5) * w / cx - 0.5 in 1/65536 of a
// pixel, rounded down; its whole part p and the top 8 bits of its fraction f blend source
// columns p and p + 1 as (a * (256 - f) + b * f) / 256 in each channel, rounded down. Before
// column 0 the blend is column 0 alone, from column w - 1 on it is column w - 1 alone.
inline void plainStretch(QImage& target, int x, int cx, const QImage& source, int w) {
    for (int i = 0; i < cx; ++i) {
        if (x + i < 0 || x + i >= target.width()) continue;
        const int64_t position = int64_t(std::floor(((i + 0.5) * w / cx - 0.5) * 65536.0));
        int64_t p = position >> 16;
        int f = int((position & 0xffff) >> 8);
        if (p < 0) {
            p = 0;
            f = 0;
        }
        if (p >= w - 1) {
            p = w - 1;
            f = 0;
        }
        const int64_t q = p + 1 < w ? p + 1 : p;
        for (int y = 0; y < target.height() && y < source.height(); ++y) {
            const uchar* a = source.constScanLine(y) + p * 4;
            const uchar* b = source.constScanLine(y) + q * 4;
            uchar* to = target.scanLine(y) + (x + i) * 4;
            for (int c = 0; c < 4; ++c)
                to[c] = uchar((a[c] * (256 - f) + b[c] * f) / 256);
        }
    }
}

} // namespace korvane::test
