#pragma once

#include <QRect>

#include <cstdint>
#include <optional>

namespace korvane {

class ButtonCanvas;

// The faces of the push button's twelve styles: 0 Standard, 1 Thin, 2 Themed, 3 Glossy,
// 4 Tinted, 5 Shadowed, 6 Toolbar, 7 Pale, 8 Gel, 9 Glass, 10 Sheen, 11 FlatStandard. Each is
// painted on the cleared image for the face state (0 normal, 1 hot, 2 pressed) before the
// caption and the picture.
class PushButtonFaces {
  public:
    struct Input {
        int style = 0;
        int state = 0;
        bool checked = false; // check-box mode with Value on
        bool enabled = true;
        bool hasFocus = false;
        bool displayAsDefault = false;
        bool mouseOver = false;
        bool showFocusRect = false;
        bool userMode = true;
        int32_t back = 0;  // BackColor, translated
        QRect captionRect; // the caption outline of the previous redraw
    };
    struct Result {
        bool rebuildRegion = false;       // the face asks for the window region again
        std::optional<int32_t> foreColor; // style 6 sets the caption colour
    };

    static Result paint(ButtonCanvas& canvas, const Input& in);
    // Styles whose window region is a rounded rectangle.
    static bool rounded(int style);
};

} // namespace korvane
