/*
 * Paints two button faces from constant colours onto the canvas. paint() turns the canvas size
 * into the last column w and the last row h, lays the container's colour if one is given, then
 * hands over to the painter of the style. That painter draws its gradients or fill first and
 * paintFrame() last, because the rows run out to columns 0 and w and would cover the sides of the
 * frame. A state that Style 1 does not name adds nothing to the background.
 */
#include "controls/buttons/CandyFixedFaces.h"

#include "controls/buttons/ButtonCanvas.h"
#include "controls/buttons/CandyFaces.h"
#include "toolkit/ColourKit.h"

namespace korvane {

namespace {

// Red is the lowest byte and blue the highest: rgb(0, 60, 116) gives 60 * 256 + 116 * 65536 =
// 7617536. A QRgb has red and blue the other way round.
constexpr int32_t rgb(int r, int g, int b) {
    return int32_t(r + 256 * g + 65536 * b);
}

// The two end colours of a vertical gradient. In the paintBands() calls here a band starts with
// the colour the band above it ends with, so both must change together or a seam shows.
struct Band {
    int32_t from;
    int32_t to;
};

struct Frame {
    int32_t edge;
    int32_t diagonal;
    int32_t corner;
};

// Row lines of the three bands: the top band over rows 1 to 4, the middle band over rows 4 to
// h - 4 measured from row 0 (so it starts part-way), the bottom band over rows h - 4 to h - 1.
// Where two bands meet the later one wins.
void paintBands(ButtonCanvas& c, int w, int h, Band top, Band middle, Band bottom) {
    for (int y = 1; y <= 4; ++y)
        c.line(0, y, w, y, ColourKit::bandStep(top.from, top.to, y - 1, 3));
    // Runs only from h = 8 on, where h - 6 is 2, so a lower button never passes a zero or negative
    // step count. At h = 21 it covers rows 4 to 17, and the bottom band then redraws row 17.
    for (int y = 4; y <= h - 4; ++y)
        c.line(0, y, w, y, ColourKit::bandStep(middle.from, middle.to, y, h - 6));
    for (int y = h - 4; y <= h - 1; ++y)
        c.line(0, y, w, y, ColourKit::bandStep(bottom.from, bottom.to, y - (h - 4), 3));
}

// The dark frame with its softened corners; the extreme corner pixels stay as they are.
void paintFrame(ButtonCanvas& c, int w, int h, Frame f) {
    c.setPixel(1, 0, f.corner);
    c.setPixel(0, 1, f.corner);
    // The straight sides stop two pixels short of each corner and this diagonal joins them, with a
    // lighter pixel on its outer side at (1, 0) and (0, 1).
    c.line(0, 2, 2, 0, f.diagonal);
    c.line(2, 0, w - 2, 0, f.edge);
    c.setPixel(w - 1, 0, f.corner);
    c.setPixel(w, 1, f.corner);
    c.line(w - 2, 0, w, 2, f.diagonal);
    c.line(w, 2, w, h - 2, f.edge);
    c.setPixel(w, h - 1, f.corner);
    c.setPixel(w - 1, h, f.corner);
    c.line(w, h - 2, w - 2, h, f.diagonal);
    c.line(w - 2, h, 2, h, f.edge);
    c.setPixel(1, h, f.corner);
    c.setPixel(0, h - 1, f.corner);
    c.line(2, h, 0, h - 2, f.diagonal);
    c.line(0, h - 2, 0, 2, f.edge);
}

struct InnerEdge {
    int32_t row1;
    int32_t row2;
    Band strips;
    int32_t rowBeforeLast;
    int32_t lastRow;
};

// The strips take their end colours from row2 and rowBeforeLast, which ties the sides of the ring
// to its top and bottom; keep those pairs equal when a colour changes.
constexpr InnerEdge kFocusEdge{rgb(206, 231, 255),
                               rgb(188, 212, 246),
                               {rgb(188, 212, 246), rgb(137, 173, 228)},
                               rgb(137, 173, 228),
                               rgb(105, 130, 238)};
constexpr InnerEdge kHoverEdge{rgb(255, 240, 202),
                               rgb(253, 216, 137),
                               {rgb(253, 216, 137), rgb(248, 178, 48)},
                               rgb(248, 178, 48),
                               rgb(229, 151, 0)};

void paintStyle0(ButtonCanvas& c, int w, int h, int state) {
    if (state == CandyFaces::Pressed) {
        paintBands(c, w, h, {rgb(209, 204, 193), rgb(229, 228, 221)},
                   {rgb(229, 228, 221), rgb(226, 226, 218)},
                   {rgb(226, 226, 218), rgb(242, 241, 238)});
    } else {
        // At a client height of 4 the face gradient has no steps: only the fill and the frame.
        if (h > 3) {
            // The condition above keeps the step count h - 3 at 1 or more.
            for (int y = 0; y <= h - 3; ++y)
                c.line(1, y, w, y,
                       ColourKit::bandStep(rgb(255, 255, 255), rgb(236, 235, 230), y, h - 3));
        }
        // Overlaps the face gradient by two rows: at h = 21 that one ends at row 18 and this one
        // covers rows 17 to 20.
        for (int y = h - 4; y <= h - 1; ++y)
            c.line(0, y, w, y,
                   ColourKit::bandStep(rgb(236, 235, 230), rgb(214, 208, 197), y - (h - 4), 3));
        if (state == CandyFaces::Focused || state == CandyFaces::Hover) {
            const InnerEdge& e = state == CandyFaces::Focused ? kFocusEdge : kHoverEdge;
            c.line(0, 1, w, 1, e.row1);
            c.line(0, 2, w, 2, e.row2);
            // Rows 1, 2, h - 2 and h - 1 have their own colours, so the strips fill only the rows
            // between, over the face already drawn.
            for (int y = 3; y <= h - 3; ++y) {
                const int32_t strip = ColourKit::bandStep(e.strips.from, e.strips.to, y, h);
                c.line(0, y, 3, y, strip);
                c.line(w - 2, y, w, y, strip);
            }
            c.line(0, h - 2, w, h - 2, e.rowBeforeLast);
            c.line(0, h - 1, w, h - 1, e.lastRow);
        }
    }
    paintFrame(c, w, h, {rgb(0, 60, 116), rgb(37, 87, 131), rgb(122, 149, 168)});
}

void paintStyle1(ButtonCanvas& c, int w, int h, int state) {
    switch (state) {
    case CandyFaces::Pressed:
        paintBands(c, w, h, {rgb(220, 218, 209), rgb(231, 230, 224)},
                   {rgb(231, 230, 224), rgb(225, 224, 216)},
                   {rgb(225, 224, 216), rgb(235, 234, 229)});
        paintFrame(c, w, h, {rgb(157, 157, 146), rgb(179, 179, 168), rgb(215, 215, 204)});
        break;
    case CandyFaces::Hover:
        paintBands(c, w, h, {rgb(254, 254, 253), rgb(252, 252, 249)},
                   {rgb(252, 252, 249), rgb(238, 237, 229)},
                   {rgb(238, 237, 229), rgb(215, 210, 198)});
        paintFrame(c, w, h, {rgb(206, 206, 195), rgb(216, 216, 205), rgb(232, 232, 221)});
        break;
    case CandyFaces::Checked:
        // A QRect made from two points includes both: a canvas 10 pixels wide has w = 9 and is
        // filled from column 1 to 8. The frame follows because its diagonals cut into this area.
        c.fill(QRect(QPoint(1, 1), QPoint(w - 1, h - 1)), rgb(255, 255, 255));
        paintFrame(c, w, h, {rgb(122, 152, 175), rgb(152, 175, 190), rgb(203, 213, 214)});
        break;
    default:
        break;
    }
}

} // namespace

void CandyFixedFaces::paint(ButtonCanvas& canvas, int style, int state,
                            std::optional<int32_t> containerBack) {
    const int w = canvas.width() - 1;
    const int h = canvas.height() - 1;
    // Only an empty canvas gives -1 here; a single row or column gives 0 and is painted.
    if (w < 0 || h < 0) return;
    // Without a colour the pixels already on the canvas stay, and show wherever the face draws
    // nothing.
    if (containerBack) canvas.fill(QRect(0, 0, w + 1, h + 1), *containerBack);
    if (style == 0) {
        paintStyle0(canvas, w, h, state);
    } else {
        paintStyle1(canvas, w, h, state);
    }
}

} // namespace korvane
