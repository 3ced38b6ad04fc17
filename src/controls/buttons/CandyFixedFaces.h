#pragma once

#include <cstdint>
#include <optional>

namespace korvane {

class ButtonCanvas;

// The two candy faces whose colours are fixed: Style 0, a framed light button with a blue
// focus edge and an orange hover edge, and Style 1, a flat button that shows only the
// container's background until it is hovered, pressed or checked. Each paints one line per pixel
// row and finishes with a dark frame softened at the corners by three shades; the four extreme
// corner pixels keep the container's background.
class CandyFixedFaces {
  public:
    static void paint(ButtonCanvas& canvas, int style, int state,
                      std::optional<int32_t> containerBack);
};

} // namespace korvane
