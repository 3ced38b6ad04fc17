/*
 * Paints the drawn looks of the scroll bar's arrow buttons, thumb and track. Each of the three
 * face painters wraps its image in a ScrollBarCanvas and works in layers whose order counts: a
 * flat or gradient background, then the figure or gripper if the part has one, then the border on
 * top. Only style 0 gets the full three-line bands and two-row dots. Arrow figures come from
 * offset tables made for an upward arrow and turned for the other directions. Nothing is kept
 * between calls; the result depends on the settings and arguments.
 */
#include "controls/scrollbar/ScrollBarPainter.h"

#include "controls/scrollbar/ScrollBarCanvas.h"
#include "controls/scrollbar/ScrollBarSettings.h"
#include "core/Conversions.h"
#include "toolkit/ColourKit.h"

namespace korvane {

namespace {

// Figures of the arrow buttons (ButtonsArrowStyle).
enum ArrowStyle : int32_t {
    // A value outside 0 to 7 matches no case in drawButton and leaves the face without a figure.
    RaisedChevron = 0,
    SunkenChevron = 1,
    DarkRimTriangle = 2,
    LightRimTriangle = 3,
    RaisedGrid = 4,
    SunkenGrid = 5,
    RaisedChevronRing = 6,
    SunkenChevronRing = 7,
};

// One line of a figure pointing up, as offsets from the centre, and the part it belongs to.
struct FigureLine {
    // The end (bx, by) lies one step past the last painted pixel, because ScrollBarCanvas::line
    // leaves its end out: {-5, 2, 1, -4} paints from (-5, 2) to (0, -3), where the mirrored stroke
    // from (5, 2) also finishes.
    int ax, ay, bx, by;
    int part;
};

// The three strokes of the chevron: 0 outer (nearest the apex side), 1 middle, 2 inner.
constexpr FigureLine kChevron[] = {
    {-5, 2, 1, -4, 0}, {5, 2, -1, -4, 0}, {-4, 2, 1, -3, 1},
    {4, 2, -1, -3, 1}, {-3, 2, 1, -2, 2}, {3, 2, -1, -2, 2},
};

// The filled triangle: 0 rim, 1 fill, 2 core; the base belongs to the rim.
constexpr FigureLine kTriangleRims[] = {{-5, 2, 1, -4, 0}, {5, 2, -1, -4, 0}};
// Rows of 1, 3, 5 and 7 pixels, which fill the space between the rims without overlapping them.
constexpr FigureLine kTriangleFill[] = {
    {0, -2, 1, -2, 1}, {-1, -1, 2, -1, 1}, {-2, 0, 3, 0, 1}, {-3, 1, 4, 1, 1}};
// Paints -5 to 4 only; the pixel at 5 comes from the start of the right rim, which has the same
// colour.
constexpr FigureLine kTriangleBase = {-5, 2, 5, 2, 0};
// One pixel, then three, lying on the fill's second and third rows, so the core has to be drawn
// after the fill.
constexpr FigureLine kTriangleCore[] = {{0, -1, 1, -1, 2}, {-1, 0, 2, 0, 2}};

// Draws a figure line turned to an arrow type: down negates the y offsets, left exchanges the x
// and y offsets, right does both.
void drawTurned(ScrollBarCanvas& canvas, int cx, int cy, int32_t arrowType, const FigureLine& l,
                int32_t colour) {
    // y grows downwards, so the offset (1, -4) becomes (1, 4) for Down, (-4, 1) for Left and (4,
    // 1) for Right; any other type stays pointing up.
    auto turn = [arrowType](int x, int y) {
        switch (arrowType) {
        case ScrollBarPainter::Down:
            return std::pair{x, -y};
        case ScrollBarPainter::Left:
            return std::pair{y, x};
        case ScrollBarPainter::Right:
            return std::pair{-y, x};
        default:
            return std::pair{x, y};
        }
    };
    const auto [ax, ay] = turn(l.ax, l.ay);
    const auto [bx, by] = turn(l.bx, l.by);
    canvas.line(cx + ax, cy + ay, cx + bx, cy + by, colour);
}

int roundedHalf(int size) {
    // Ties go to the even number, so 21 pixels give 10 and 23 give 12.
    return int(conv::roundHalfEven(size / 2.0));
}

bool isFlat(const ScrollBarSettings& settings, int32_t endColour) {
    // The end colour is compared as passed in, before translation, so the button-face constant
    // acts as a switch for a plain face in the start colour, whatever the style.
    return endColour == ColourKit::kButtonFace || settings.style == 1;
}

// A gradient from `first` on line 0 towards `last` one line beyond the surface, across columns
// on a vertical bar and across rows otherwise. A surface without extent draws nothing.
void fillGradient(ScrollBarCanvas& canvas, const ScrollBarSettings& settings, int32_t first,
                  int32_t last) {
    const bool columns = settings.vertical();
    const int extent = columns ? canvas.width() : canvas.height();
    if (const auto steps = ColourKit::gradientSteps(first, last, extent))
        canvas.gradient(*steps, columns);
}

void drawChevron(ScrollBarCanvas& canvas, int cx, int cy, int32_t arrowType, bool raised, int32_t a,
                 int32_t m, int32_t l) {
    // Raised puts l on the side facing the top or left and a on the opposite side; sunken
    // exchanges them. For a raised Down arrow the swap below gives outer a and inner l, as the
    // inner stroke is the upper one there.
    int32_t outer = raised ? l : a;
    int32_t inner = raised ? a : l;
    // Pointing down or right, the stroke nearest the top or left edge is the inner one.
    if (arrowType == ScrollBarPainter::Down || arrowType == ScrollBarPainter::Right)
        std::swap(outer, inner);
    const int32_t colours[3] = {outer, m, inner};
    for (const FigureLine& line : kChevron)
        drawTurned(canvas, cx, cy, arrowType, line, colours[line.part]);
}

void drawTriangle(ScrollBarCanvas& canvas, int cx, int cy, int32_t arrowType, bool darkRim,
                  int32_t a, int32_t m, int32_t l) {
    // Indexed by part: rim, fill, core. The fill is m either way; only rim and core change places.
    const int32_t colours[3] = {darkRim ? a : l, m, darkRim ? l : a};
    const bool sideways =
        arrowType == ScrollBarPainter::Left || arrowType == ScrollBarPainter::Right;
    for (const FigureLine& line : kTriangleRims)
        drawTurned(canvas, cx, cy, arrowType, line, colours[line.part]);
    if (sideways) {
        // Sideways the fill runs from the base side towards the apex and the base comes last.
        for (int i = 3; i >= 0; --i)
            drawTurned(canvas, cx, cy, arrowType, kTriangleFill[i], colours[1]);
        for (const FigureLine& line : kTriangleCore)
            drawTurned(canvas, cx, cy, arrowType, line, colours[2]);
        drawTurned(canvas, cx, cy, arrowType, kTriangleBase, colours[0]);
        return;
    }
    for (const FigureLine& line : kTriangleFill)
        drawTurned(canvas, cx, cy, arrowType, line, colours[1]);
    drawTurned(canvas, cx, cy, arrowType, kTriangleBase, colours[0]);
    for (const FigureLine& line : kTriangleCore)
        drawTurned(canvas, cx, cy, arrowType, line, colours[2]);
}

// Bands of three lines every 4 pixels from 3, across rows and then down columns; only the
// gradient style draws the second and third line of a band.
void drawLattice(ScrollBarCanvas& canvas, bool fullBands, int32_t first, int32_t second,
                 int32_t third) {
    const int w = canvas.width();
    const int h = canvas.height();
    // A height of 21 gives bands at 3, 7, 11 and 15. The bound keeps the third line, at k + 2, no
    // lower than h - 2, clear of a border on the last row; below 7 pixels no band fits.
    for (int k = 3; k <= h - 4; k += 4) {
        canvas.line(3, k, w - 3, k, first);
        if (!fullBands) continue;
        canvas.line(4, k + 1, w - 4, k + 1, second);
        canvas.line(4, k + 2, w - 4, k + 2, third);
    }
    for (int k = 3; k <= w - 4; k += 4) {
        canvas.line(k, 3, k, h - 3, first);
        if (!fullBands) continue;
        canvas.line(k + 1, 4, k + 1, h - 4, second);
        canvas.line(k + 2, 4, k + 2, h - 4, third);
    }
}

void drawRings(ScrollBarCanvas& canvas, bool thumbNarrow, int32_t outer, int32_t inner) {
    const double ringSize = thumbNarrow ? canvas.width() : canvas.height();
    const double centreX = canvas.width() / 2.0;
    const double centreY = canvas.height() / 2.0;
    // A ring size of 21 gives radii 7.5 and 6.5. At 6 or less both radii are 0 or below, and
    // circle draws nothing.
    canvas.circle(centreX, centreY, ringSize / 2 - 3, outer);
    canvas.circle(centreX, centreY, ringSize / 2 - 4, inner);
}

// A one-pixel frame in `colour` whose corner pixels listed take `corner`.
void drawFrame(ScrollBarCanvas& canvas, int32_t colour, int32_t corner, bool topCorners,
               bool bottomCorners, bool leftCorners, bool rightCorners) {
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.line(0, 0, w, 0, colour);
    canvas.line(0, h - 1, w, h - 1, colour);
    canvas.line(0, 0, 0, h, colour);
    canvas.line(w - 1, 0, w - 1, h, colour);
    // Corners are set after the four lines, which would otherwise paint over them. Each corner
    // belongs to two sides and naming either is enough, so topCorners alone recolours both upper
    // pixels.
    if (topCorners || leftCorners) canvas.setPixel(0, 0, corner);
    if (topCorners || rightCorners) canvas.setPixel(w - 1, 0, corner);
    if (bottomCorners || leftCorners) canvas.setPixel(0, h - 1, corner);
    if (bottomCorners || rightCorners) canvas.setPixel(w - 1, h - 1, corner);
}

// Dot grids (patterns 1 and 2): two pixels of a, and below them b and c, every 4 pixels.
void drawDots(ScrollBarCanvas& canvas, bool fullDots, int32_t a, int32_t b, int32_t c) {
    // A dot is at most two pixels square, so this bound leaves at least two pixels free at the
    // right and bottom edges.
    for (int x = 3; x <= canvas.width() - 4; x += 4) {
        for (int y = 3; y <= canvas.height() - 4; y += 4) {
            canvas.line(x, y, x + 2, y, a);
            if (!fullDots) continue;
            canvas.line(x, y + 1, x + 1, y + 1, b);
            canvas.line(x + 1, y + 1, x + 1, y + 2, c);
        }
    }
}

void drawRidges(ScrollBarCanvas& canvas, bool rows, bool columns, bool fullRidges, int32_t a,
                int32_t b, int32_t c) {
    const int w = canvas.width();
    const int h = canvas.height();
    if (rows) {
        for (int k = 3; k <= h - 4; k += 4) {
            canvas.line(3, k, w - 3, k, a);
            if (!fullRidges) continue;
            canvas.line(4, k + 1, w - 4, k + 1, b);
            canvas.line(4, k + 2, w - 4, k + 2, c);
        }
    }
    if (columns) {
        for (int k = 3; k <= w - 4; k += 4) {
            canvas.line(k, 3, k, h - 3, a);
            if (!fullRidges) continue;
            canvas.line(k + 1, 4, k + 1, h - 4, b);
            canvas.line(k + 2, 4, k + 2, h - 4, c);
        }
    }
}

void drawGripper(ScrollBarCanvas& canvas, const ScrollBarSettings& settings, bool thumbNarrow,
                 int32_t g) {
    const int32_t pattern = settings.scrollerGripperStyle;
    if (pattern < 1 || pattern > 12) return;
    const bool gradientStyle = settings.style == 0;
    int32_t light = settings.style == 1 ? g : ColourKit::lighten(g, 130);
    const int32_t dark = settings.style == 1 ? g : ColourKit::lighten(g, 70);
    // Patterns 3 to 10 need a light colour apart from g even in style 1; otherwise the two halves
    // of the frames (5, 6) and diamonds (9, 10) would both come out in g.
    if (pattern >= 3 && pattern <= 10) light = ColourKit::lighten(g, 130);
    const int w = canvas.width();
    const int h = canvas.height();
    const int cx = roundedHalf(w);
    const int cy = roundedHalf(h);
    switch (pattern) {
    case 1:
        drawDots(canvas, gradientStyle, g, dark, light);
        break;
    case 2:
        drawDots(canvas, gradientStyle, light, dark, g);
        break;
    case 3:
    case 4: {
        // The ridges run across the bar: rows on a vertical one, columns on a horizontal one.
        const bool rows = settings.vertical();
        const int32_t a = pattern == 3 ? g : light;
        const int32_t c = pattern == 3 ? light : g;
        drawRidges(canvas, rows, !rows, gradientStyle, a, dark, c);
        break;
    }
    case 7:
    case 8: {
        const int32_t a = pattern == 7 ? g : light;
        const int32_t c = pattern == 7 ? light : g;
        drawRidges(canvas, true, true, gradientStyle, a, dark, c);
        break;
    }
    case 5:
    case 6: {
        const int32_t near = pattern == 5 ? g : light;
        const int32_t far = pattern == 5 ? light : g;
        canvas.line(4, 4, w - 4, 4, near);
        canvas.line(4, 4, 4, h - 4, near);
        canvas.line(w - 4, 4, w - 4, h - 4, far);
        // Ends one pixel farther than the top line, to paint the lower right corner (w - 4, h - 4)
        // that the right-hand line leaves out.
        canvas.line(4, h - 4, w - 3, h - 4, far);
        break;
    }
    case 9:
    case 10: {
        const int32_t first = pattern == 9 ? g : light;
        const int32_t second = pattern == 9 ? light : g;
        // A diamond with its tips five pixels from the centre: this side paints (cx - 5, cy) to
        // (cx, cy - 5). Each lower side follows its upper one, so the left and right tips end up
        // in the second colour.
        canvas.line(cx - 5, cy, cx + 1, cy - 6, first);
        canvas.line(cx - 5, cy, cx + 1, cy + 6, second);
        canvas.line(cx + 5, cy, cx - 1, cy - 6, first);
        canvas.line(cx + 5, cy, cx - 1, cy + 6, second);
        break;
    }
    case 11:
        drawRings(canvas, thumbNarrow, dark, light);
        break;
    case 12:
        drawRings(canvas, thumbNarrow, g, light);
        break;
    default:
        break;
    }
}

} // namespace

// Gives the bar's border colour, not the face's own, for the corner pixels of buttons and thumb,
// and follows the enabled state.
int32_t ScrollBarPainter::cornerColour(const ScrollBarSettings& settings) {
    return ColourKit::translate(settings.enabled ? settings.barBorderColor
                                                 : settings.disabledBorderColor);
}

void ScrollBarPainter::drawButton(QImage& face, const ScrollBarSettings& settings, bool thumbNarrow,
                                  int32_t startColour, int32_t endColour, int32_t arrowType,
                                  int32_t arrowColour, int32_t borderColour) {
    ScrollBarCanvas canvas(face);
    if (isFlat(settings, endColour))
        canvas.fill(ColourKit::translate(startColour));
    else
        fillGradient(canvas, settings, endColour, startColour);

    const int cx = roundedHalf(canvas.width());
    const int cy = roundedHalf(canvas.height());
    const int32_t a = ColourKit::translate(arrowColour);
    int32_t light = settings.style == 1 ? a : ColourKit::lighten(a, 150);
    int32_t mid = settings.style == 1 ? a : ColourKit::lighten(a, 90);
    const int32_t figure = settings.buttonsArrowStyle;
    // These overrides hold in style 1 too. The grids need theirs there: with single lines only,
    // RaisedGrid draws in light and SunkenGrid in a, and both would look the same if light
    // equalled a.
    if (figure == SunkenChevron) mid = ColourKit::lighten(a, 30);
    if (figure == LightRimTriangle) mid = ColourKit::lighten(a, 40);
    if (figure == RaisedGrid || figure == SunkenGrid) light = ColourKit::lighten(a, 130);

    // drawTurned would show an unknown type as Up, so a type outside this range gets no chevron,
    // triangle or border; grids and rings have no direction and are still drawn.
    const bool pointing = arrowType >= Up && arrowType <= Right;
    switch (figure) {
    case RaisedChevron:
    case SunkenChevron:
        if (pointing)
            drawChevron(canvas, cx, cy, arrowType, figure == RaisedChevron, a, mid, light);
        break;
    case DarkRimTriangle:
    case LightRimTriangle:
        if (pointing)
            drawTriangle(canvas, cx, cy, arrowType, figure == DarkRimTriangle, a, mid, light);
        break;
    case RaisedGrid:
        drawLattice(canvas, settings.style == 0, light, mid, a);
        break;
    case SunkenGrid:
        drawLattice(canvas, settings.style == 0, a, mid, light);
        break;
    case RaisedChevronRing:
        if (pointing) drawChevron(canvas, cx, cy, arrowType, true, a, mid, light);
        drawRings(canvas, thumbNarrow, a, light);
        break;
    case SunkenChevronRing:
        if (pointing) drawChevron(canvas, cx, cy, arrowType, false, a, mid, light);
        drawRings(canvas, thumbNarrow, mid, light);
        break;
    default:
        break;
    }

    // The two corners on the side away from the arrow's direction take the bar's border colour:
    // the top pair for Down, the bottom pair for Up, the left for Right and the right for Left.
    if (settings.buttonsBorderStyle != 0 && pointing)
        drawFrame(canvas, ColourKit::translate(borderColour), cornerColour(settings),
                  arrowType == Down, arrowType == Up, arrowType == Right, arrowType == Left);
}

void ScrollBarPainter::drawScroller(QImage& face, const ScrollBarSettings& settings,
                                    bool thumbNarrow, int32_t startColour, int32_t endColour,
                                    int32_t borderColour, int32_t gripperColour) {
    ScrollBarCanvas canvas(face);
    if (isFlat(settings, endColour))
        canvas.fill(ColourKit::translate(startColour));
    else
        fillGradient(canvas, settings, endColour, startColour);
    // Drawn before the border, so on a small thumb the border covers whatever reaches the edge.
    drawGripper(canvas, settings, thumbNarrow, ColourKit::translate(gripperColour));
    if (settings.scrollerBorderStyle != 0) {
        const int32_t corner = cornerColour(settings);
        drawFrame(canvas, ColourKit::translate(borderColour), corner, true, true, true, true);
    }
}

void ScrollBarPainter::drawTrack(QImage& face, const ScrollBarSettings& settings,
                                 int32_t startColour, int32_t endColour, int32_t borderColour) {
    ScrollBarCanvas canvas(face);
    if (isFlat(settings, endColour))
        canvas.fill(ColourKit::translate(startColour));
    else
        fillGradient(canvas, settings, startColour, endColour);
    if (settings.barBorderStyle != 0) {
        const int32_t colour = ColourKit::translate(borderColour);
        // With all four corner flags off, the corner argument has no effect.
        drawFrame(canvas, colour, colour, false, false, false, false);
    }
}

} // namespace korvane
