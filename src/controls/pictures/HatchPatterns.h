#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>

namespace korvane {

// The 53 hatch styles (0 horizontal ... 52 solid diamond) as 8 x 8 bit patterns, row by row, the
// high bit the leftmost pixel. Qt brings only six hatches, so the others are drawn from here.
class HatchPatterns {
  public:
    static constexpr int kCount = 53;
    static const std::array<uint8_t, 8>& rows(int style);
    // One 8 x 8 tile: set bits in fore, the others in back.
    static QImage tile(int style, QColor fore, QColor back);
};

} // namespace korvane
