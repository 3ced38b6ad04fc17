/*
 * Decides for each pixel whether it lies in a rounded rectangle and gathers the answers into a
 * region. region() asks contains() for each pixel, which folds the right half onto the left and
 * passes the column to inRoundRect(), which uses inCornerCircle() near the corners.
 */
#include "controls/buttons/CandyShape.h"

#include "core/Conversions.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korvane {

// a is the column's distance from the circle's centre, b the row counted from the circle's top.
// With r = 5 and a = -3, the root of 25 - 9 is 4, so rows 2 to 8 are inside.
bool CandyShape::inCornerCircle(int a, int b, int r) {
    const int64_t left = int64_t(r) * r - int64_t(a) * a;
    if (left < 0) return false;
    const auto s = int64_t(conv::roundHalfEven(std::sqrt(double(left))));
    return std::llabs(int64_t(b) - r) < s;
}

bool CandyShape::inRoundRect(int col, int row, int x, int y, int w, int h, int c) {
    const int64_t dx = int64_t(col) - x;
    const int64_t dy = int64_t(row) - y;
    if (dy + c < h && dy > c && dx > c && dx + c < w) return true;
    // With a corner above half the height, a row can meet both the top and the bottom test; the
    // top one wins by coming first.
    if (dx < c && dy <= c) return inCornerCircle(int(dx - c), int(dy), c);
    if (dx + c > w && dy <= c) return inCornerCircle(int(dx - w + c), int(dy), c);
    if (dy + c >= h && dx < c) return inCornerCircle(int(dx - c), int(dy - h + 2 * c), c);
    if (dx + c > w && dy + c >= h) return inCornerCircle(int(dx - w + c), int(dy - h + 2 * c), c);
    return dx > 0 && dx < w && dy > 0 && dy < h;
}

int CandyShape::cornerSize(int style, int w, int h, int current) {
    const auto clamp = [](int value, int low, int high) {
        // Unlike std::clamp, this is defined when high is below low: at w = 1 the limit w / 2 is
        // 0, the result is 0, and the last line lifts it to 1.
        return value < low ? low : (value > high ? high : value);
    };
    int c = current;
    switch (style) {
    case 2:
    case 4:
    case 5:
        c = clamp(h / 2 + 1, 1, w / 2);
        break;
    case 3:
        c = 12;
        break;
    case 6:
        c = clamp(h / 3, 1, w / 3);
        break;
    case 7:
        c = clamp(h / 4 + 1, 1, w / 4);
        break;
    default:
        return current;
    }
    return c < 1 ? 1 : c;
}

bool CandyShape::contains(int col, int row) const {
    const int right = m_x + m_w;
    if (col < 0 || row < 0 || col >= right || row >= m_y + m_h) return false;
    const int half = right / 2;
    // With right = 20, column 19 is tested as 1 and column 11 as 9.
    const int tested = col <= half ? col : right - col;
    return inRoundRect(tested, row, m_x, m_y, m_w, m_h, m_corner);
}

QRegion CandyShape::region() const {
    const int right = m_x + m_w;
    const int bottom = m_y + m_h;
    std::vector<QRect> runs;
    for (int row = 0; row < bottom; ++row) {
        int start = -1;
        // Goes one column past the end so that a run reaching the right edge is closed too. The
        // runs come out sorted by row, then column, and never touch within a row, as setRects()
        // requires.
        for (int col = 0; col <= right; ++col) {
            const bool in = col < right && contains(col, row);
            if (in && start < 0) start = col;
            if (!in && start >= 0) {
                runs.emplace_back(start, row, col - start, 1);
                start = -1;
            }
        }
    }
    QRegion region;
    region.setRects(runs.data(), int(runs.size()));
    return region;
}

} // namespace korvane
