#pragma once

#include "controls/buttons/CandyShape.h"

#include <cstdint>
#include <optional>

namespace korvane {

class ButtonCanvas;

// The faces of the candy button, painted on its cleared persistent image: Styles 0 and 1 with
// fixed colours (CandyFixedFaces), Styles 2 to 5 and 7 as a face lit by a radial glow with a
// gloss band and a one-pixel border, Style 6 as a ringed face with a crescent gloss and a
// vertical gradient. Other styles paint nothing.
class CandyFaces {
  public:
    // The face states of the button.
    enum State { Normal = 0, Pressed = 1, Focused = 2, Hover = 3, Checked = 4 };

    struct Input {
        int style = 0;
        int state = Normal;
        int width = 0;  // client pixels
        int height = 0; // client pixels
        int32_t up = 0;
        int32_t hover = 0;
        int32_t down = 0;
        int32_t bright = 0;
        int borderBrightness = 0;
        bool enabled = true;
        int cornerSize = 1;
        // The inner outline; without one every scanned pixel is border.
        std::optional<CandyShape> inner;
        // The container's background, when it could be read (Styles 0 and 1).
        std::optional<int32_t> containerBack;
    };

    static void paint(ButtonCanvas& canvas, const Input& in);
    // The face colour of a state for Styles 2 to 7; nothing for states beyond Checked.
    static std::optional<int32_t> stateColour(const Input& in);

  private:
    static void paintGlowFace(ButtonCanvas& canvas, const Input& in, int32_t colour);
    static void paintStyle6(ButtonCanvas& canvas, const Input& in, int32_t colour);
};

} // namespace korvane
