#pragma once

#include <cstdint>
#include <functional>

namespace korvane {

// What a position slider reports, in the order it declares them. Shift: 1 Shift, 2 Ctrl, 4 Alt.
struct PositionSliderEvents {
    std::function<void()> Click;
    std::function<void()> ArrivedFirst;
    std::function<void()> ArrivedLast;
    std::function<void()> Change;
    std::function<void(int16_t shift)> MouseDown;
    std::function<void(int16_t shift)> MouseUp;
};

} // namespace korvane
