#pragma once

#include <QImage>

#include <cstdint>

namespace korvane {

struct ScrollBarSettings;

// The drawn looks of the scroll bar's parts, each call painting one whole face on a part's
// persistent image: background (flat or a gradient), figure and frame. The faces differ only in
// the colours the caller passes; the painters read the bar's styles, orientation, enabled state
// and corner colours from its settings. Nothing here runs the event loop.
class ScrollBarPainter {
  public:
    // Which way an arrow button points; also which button it is.
    enum ArrowType : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

    // An arrow button: flat startColour when endColour is the button-face colour or the style is
    // flat, else a gradient from endColour at column 0 (vertical bar) or row 0 to startColour one
    // line beyond the surface; then the figure of ButtonsArrowStyle in shades of arrowColour, and
    // unless ButtonsBorderStyle is 0 a frame in borderColour whose two corners facing the track
    // take the bar's corner colour. An arrow type outside 0 to 3 draws no chevron, triangle or
    // frame. thumbNarrow: the thumb is narrower than it is long (the rings measure the width).
    static void drawButton(QImage& face, const ScrollBarSettings& settings, bool thumbNarrow,
                           int32_t startColour, int32_t endColour, int32_t arrowType,
                           int32_t arrowColour, int32_t borderColour);

    // The thumb: fill as for a button, then the gripper of ScrollerGripperStyle in shades of
    // gripperColour, then unless ScrollerBorderStyle is 0 a frame in borderColour whose four
    // corners take the bar's corner colour.
    static void drawScroller(QImage& face, const ScrollBarSettings& settings, bool thumbNarrow,
                             int32_t startColour, int32_t endColour, int32_t borderColour,
                             int32_t gripperColour);

    // The track: flat startColour, or a gradient from startColour at column 0 (vertical bar) or
    // row 0 to endColour one line beyond; then unless BarBorderStyle is 0 a closed frame.
    static void drawTrack(QImage& face, const ScrollBarSettings& settings, int32_t startColour,
                          int32_t endColour, int32_t borderColour);

    // The corner colour of frames: the bar's border colour while enabled, else the disabled
    // border colour.
    static int32_t cornerColour(const ScrollBarSettings& settings);
};

} // namespace korvane
