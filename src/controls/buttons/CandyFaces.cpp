/*
 * Paints the button's face for a style, state and size. The entry point turns away empty sizes and
 * unknown styles or states, hands the fixed-colour styles on, and resolves one face colour for the
 * rest. A glow face is then built in layers: flat fill, shrinking ellipses, and last a scan that
 * sets border and gloss. Style 6 instead works out each pixel's colour directly. Both scans walk
 * the left half of the face and mirror it to the right.
 */
#include "controls/buttons/CandyFaces.h"

#include "controls/buttons/ButtonCanvas.h"
#include "controls/buttons/CandyFixedFaces.h"
#include "core/Conversions.h"
#include "toolkit/ColourKit.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace korvane {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kDisabledFace = 0xB0C0C0;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The clamp comes before the cast
// because a double outside int's range must not be converted.
int roundToInt(double value) {
    return int(std::clamp(conv::roundHalfEven(value), -1e9, 1e9));
}

// Where the gloss and the glow of one glossy style lie, for a face of w x h with corner c.
struct GlowParams {
    // Percent of face colour mixed into the white gloss over c rows: with 50 and c = 10, row 4
    // gets 50 * 4 / 10 = 20. The cases in glowParams fill this struct by position, so the field
    // order matters, bottom before right included.
    int glossStep = 0;
    int glossLeft = 0;
    int glossTop = 0;
    int glossRadius = 0;
    int glossBottom = 0;
    int glossRight = 0;
    // Percent of the face's width used as the ellipse's half-width: 60 on a face 100 wide gives a
    // radius of 60, so the glow spans 120 and is cut by the edges.
    int glowWidthPct = 0;
    int glowHeightPct = 0;
    int glowCenterX = 0;
    int glowCenterY = 0;
    int glowStep = 0;
};

// The values set before the switch are replaced as a whole by each case, but the cases read
// glowCenterX from them, so it must be computed first.
GlowParams glowParams(int style, int w, int h, int c) {
    GlowParams p;
    p.glossRight = w + 2 * c;
    p.glowCenterX = roundToInt(w / 2.0);
    p.glowCenterY = h;
    p.glowWidthPct = 60;
    p.glowHeightPct = 60;
    p.glowStep = 130;
    switch (style) {
    case 2:
        p = {50, c / 2, 1, c / 2, roundToInt(1.1 * c), w + 2 * c, 300, 60, p.glowCenterX, h, 120};
        break;
    case 3:
        // The 0 for the glow height is replaced just below. A height of 20 gives 100 - 35 = 65,
        // and 35 reaches the cap of 80; at 7 or less the result is 0 or negative and paintGlow
        // draws nothing.
        p = {70, c / 3, 0, 10, 12, w + 2 * c, 200, 0, p.glowCenterX, h, 130};
        // Low faces get a lower glow: 100 - 700 / H percent, at most 80.
        p.glowHeightPct = h > 0 ? std::min(100 - 700 / h, 80) : 0;
        break;
    case 4:
        p = {70, c / 3 - 1, 0, c / 2, c, w + 2 * c, 200, 70, p.glowCenterX, h, 130};
        break;
    // The gloss starts above and left of the face, so only its lower left curve shows. With c = 10
    // it covers column 0 in row 0 but begins at column 4 in row 10.
    case 5:
        p = {40, -(c / 2) - 1, -c, c, c + 1, w + 2 * c, 60, 60, p.glowCenterX, h, 130};
        break;
    default: // 7: a centred glow and smaller corners
        p = {50,
             roundToInt(c / 2.0),
             2,
             roundToInt(c / 2.0),
             c + 1,
             roundToInt(w - c),
             60,
             60,
             p.glowCenterX,
             roundToInt(h / 2.0),
             100};
        break;
    }
    return p;
}

// The rounded rectangle (left, top)-(right, bottom), right and bottom excluded, whose corners are
// quarter circles of the given radius.
bool inGloss(const GlowParams& p, int x, int y) {
    if (x < p.glossLeft || x >= p.glossRight || y < p.glossTop || y >= p.glossBottom) return false;
    const int r = p.glossRadius;
    if (r <= 0) return true;
    // Takes the nearest point of the box spanned by the corner centres; along the straight edges
    // the distance is then zero in one direction. The inner max keeps clamp's bounds in order when
    // the shape is smaller than two radii: style 3 with c = 12 has top 0, bottom 12 and radius 10,
    // giving 10 and 1 without it.
    const int cx = std::clamp(x, p.glossLeft + r, std::max(p.glossLeft + r, p.glossRight - 1 - r));
    const int cy = std::clamp(y, p.glossTop + r, std::max(p.glossTop + r, p.glossBottom - 1 - r));
    const int64_t dx = x - cx;
    const int64_t dy = y - cy;
    return dx * dx + dy * dy <= int64_t(r) * r;
}

// Ellipses shrinking towards the glow's centre, each a little nearer the bright colour; the
// longer radius shrinks faster so that both reach nothing together.
void paintGlow(ButtonCanvas& canvas, const GlowParams& p, int w, int h, int32_t colour,
               int32_t bright) {
    const int rx = roundToInt(double(w) * p.glowWidthPct / 100.0);
    const int ry = roundToInt(double(h) * p.glowHeightPct / 100.0);
    // A glow without height or width has nothing to show.
    if (rx <= 0 || ry <= 0) return;
    float stepX = 1;
    float stepY = 1;
    if (rx > ry) {
        stepX = float(rx) / float(ry);
    } else {
        stepY = float(ry) / float(rx);
    }
    // Steps are whole pixels of at least 1, so the loop below ends. Radii of 300 and 24 give 12.5,
    // rounded to 12, and the height runs out after 24 ellipses.
    const int shrinkX = std::max(1, roundToInt(stepX));
    const int shrinkY = std::max(1, roundToInt(stepY));
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setPen(Qt::NoPen);
    int left = p.glowCenterX - rx;
    int top = p.glowCenterY - ry;
    int right = p.glowCenterX + rx;
    int bottom = p.glowCenterY + ry;
    int32_t brush = colour;
    for (int n = 1; right > left && bottom > top; ++n) {
        painter.setBrush(
            QColor(ColourKit::red(brush), ColourKit::green(brush), ColourKit::blue(brush)));
        painter.drawEllipse(QRect(left, top, right - left, bottom - top));
        left += shrinkX;
        right -= shrinkX;
        top += shrinkY;
        bottom -= shrinkY;
        // The first ellipse has the plain colour. With glowStep 120 and ry 24 the second gets 120
        // * 2 / 24 = 10 percent of the bright colour, and each later one 5 more.
        brush = ColourKit::blend(colour, bright, roundToInt(double(p.glowStep) * (n + 1) / ry));
    }
    painter.restore();
}

} // namespace

// Focused looks like Normal, and Checked like Pressed. The state is a plain int, so other values
// can arrive; paint then leaves the canvas as it was.
std::optional<int32_t> CandyFaces::stateColour(const Input& in) {
    switch (in.state) {
    case Normal:
    case Focused:
        return in.up;
    case Hover:
        return in.hover;
    case Pressed:
    case Checked:
        return in.down;
    default:
        return std::nullopt;
    }
}

void CandyFaces::paint(ButtonCanvas& canvas, const Input& in) {
    if (in.width <= 0 || in.height <= 0) return;
    if (in.style == 0 || in.style == 1) {
        CandyFixedFaces::paint(canvas, in.style, in.state, in.containerBack);
        return;
    }
    if (!CandyShape::rounded(in.style)) return;
    const std::optional<int32_t> colour = stateColour(in);
    if (!colour) return;
    if (in.style == 6) {
        paintStyle6(canvas, in, ColourKit::translate(*colour));
    } else {
        paintGlowFace(canvas, in, ColourKit::translate(*colour));
    }
}

void CandyFaces::paintGlowFace(ButtonCanvas& canvas, const Input& in, int32_t colour) {
    // At least 1, because the gloss blend divides by it.
    const int c = std::max(1, in.cornerSize);
    const int w = in.width;
    const int h = in.height;
    int32_t bright = ColourKit::translate(in.bright);
    // Comes before the border is computed, so a disabled button's border is derived from the grey
    // face too.
    if (!in.enabled) {
        colour = kDisabledFace;
        bright = kWhite;
    }
    const int32_t border = in.borderBrightness >= 0
                               ? ColourKit::blend(colour, kWhite, in.borderBrightness)
                               : ColourKit::blend(colour, kBlack, -in.borderBrightness);
    const GlowParams p = glowParams(in.style, w, h, c);
    canvas.fill(QRect(0, 0, w, h), colour);
    paintGlow(canvas, p, w, h, colour, bright);

    // Pixels outside the inner outline are the border; the first gloss pixel of a row starts
    // a gloss line to its mirror column, and the next row is then scanned from column 1.
    int firstColumn = 0;
    for (int i = 0; i <= h; ++i) {
        const int from = firstColumn;
        firstColumn = 0;
        for (int j = from; j <= w / 2; ++j) {
            // The border test comes first, so a gloss line never starts outside the inner outline.
            if (!in.inner || !in.inner->contains(j, i)) {
                canvas.setPixel(j, i, border);
                canvas.setPixel(w - j, i, border);
            } else if (inGloss(p, j, i)) {
                canvas.line(j, i, w - j + 1, i,
                            ColourKit::blend(kWhite, colour, p.glossStep * i / c));
                firstColumn = 1;
                break;
            }
        }
    }
}

void CandyFaces::paintStyle6(ButtonCanvas& canvas, const Input& in, int32_t colour) {
    // These are the last column and row, not the size, so w - col is the mirror column and stays
    // on the face.
    const int w = in.width - 1;
    const int h = in.height - 1;
    const int c = std::max(1, in.cornerSize);
    const int32_t bright = ColourKit::translate(in.bright);
    const int32_t dark = ColourKit::blend(kBlack, colour, 50);
    int32_t gloss = 0;
    for (int r = 0; r <= h; ++r) {
        // Fades from white to just under 30 percent face colour over the first c rows; later rows
        // keep the last value, which the lower part of the crescent still uses.
        if (r < c) gloss = ColourKit::blend(kWhite, colour, r * 30 / c);
        // The face is lightest at the top and bottom rows and darkest in the middle.
        const int vpct = h > 0 ? std::abs((2 * r - h) * 100 / h) : 100;
        // With h = 20, vpct is 100 in row 0, 0 in row 10 and 50 in row 15. A face one pixel high
        // has h = 0 and takes 100 without dividing.
        const int32_t face = ColourKit::blend(colour, bright, vpct);
        for (int col = 0; col <= w / 2; ++col) {
            int32_t pixel;
            // The inner shape is tested before the outer one, which leaves the dark colour only
            // for the ring between them. The crescent is one rounded shape minus a like one that
            // starts lower: for c = 12, at 6 instead of 2.
            if (CandyShape::inRoundRect(col, r, 1, 1, w - 2, h - 2, c)) {
                const bool crescent =
                    CandyShape::inRoundRect(col, r, 4, 2, w - c, 2 * c - 1, 2 * c / 3) &&
                    !CandyShape::inRoundRect(col, r, 4, c / 2, w - c, 2 * c - 1, 2 * c / 3);
                pixel = crescent ? gloss : face;
            } else if (CandyShape::inRoundRect(col, r, 0, 0, w, h, c)) {
                pixel = dark;
            } else {
                // Pixels outside the outer shape keep the container's background that the image
                // was filled with.
                continue;
            }
            canvas.setPixel(col, r, pixel);
            canvas.setPixel(w - col, r, pixel);
        }
    }
}

} // namespace korvane
