#pragma once

#include <QCursor>

#include <optional>

namespace korvane {

// The mouse pointer numbers that page files store: 0 default, 1 arrow, 2 cross, 3 I-beam,
// 4 icon, 5 size, 6 size NE-SW, 7 size N-S, 8 size NW-SE, 9 size W-E, 10 up arrow, 11 hourglass,
// 12 no drop, 13 arrow and hourglass, 14 arrow and question mark, 15 size all, 99 custom (the
// MouseIcon).
class MousePointer {
  public:
    static constexpr int Default = 0;
    static constexpr int Custom = 99;

    static bool isValid(int pointer) { return (pointer >= 0 && pointer <= 15) || pointer == 99; }
    // The cursor shape of a standard pointer number; none for 0 (inherit) and 99 (custom).
    static std::optional<Qt::CursorShape> shape(int pointer);
};

} // namespace korvane
