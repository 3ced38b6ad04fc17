/*
 * Paints the face of a push button: background, borders, softened corner pixels and focus
 * rectangle, with one free function for each look. PushButtonFaces::paint picks the function by
 * style number and passes it the canvas, the read-only input and a Result that starts out empty.
 * The painters keep nothing between calls, so a face depends on the input and on what the canvas
 * already holds. Later strokes cover earlier ones, which makes the order of calls inside a painter
 * part of the look: broad fills first, then inner lines, then the outline and corners.
 */
#include "controls/buttons/PushButtonFaces.h"

#include "controls/buttons/ButtonCanvas.h"
#include "core/Conversions.h"
#include "toolkit/ColourKit.h"
#include "toolkit/ThreeDEdge.h"

namespace korvane {

namespace {

using Input = PushButtonFaces::Input;
using Result = PushButtonFaces::Result;

// Several painters test normal and hot and leave pressed to the final else, so a state outside
// these three would be drawn as pressed there.
constexpr int kNormal = 0;
constexpr int kHot = 1;
constexpr int kPressed = 2;

// Setting the top bit marks the number as a system colour index, so 0x0C becomes 0x8000000C before
// translation. The OR is done unsigned because 0x80000000 does not fit a signed 32-bit integer.
int32_t sys(int index) {
    return ColourKit::translate(int32_t(0x80000000u | uint32_t(index)));
}
const int32_t kWorkspace = 0x0C;
const int32_t kGreyText = 0x11;

// The fraction is signed; the faces pass values from -0.4 to 0.3.
int32_t adj(int32_t c, float a) {
    return ColourKit::adjust(c, a);
}
int32_t mix(int32_t a, int32_t b) {
    return ColourKit::mix(a, b);
}
int roundHalf(double v) {
    return int(conv::roundHalfEven(v));
}

// The pixels just inside the four corners, which soften a rounded face.
void dots(ButtonCanvas& c, int32_t colour) {
    // These pixels also lie on the inner outline that some faces draw at (1, 1), so there the dots
    // have to come after that outline or be painted over.
    const int W = c.width();
    const int H = c.height();
    c.setPixel(1, 1, colour);
    c.setPixel(1, H - 2, colour);
    c.setPixel(W - 2, 1, colour);
    c.setPixel(W - 2, H - 2, colour);
}

// A default button gets the same emphasis as a focused one even while the focus is elsewhere.
// Painters that want real focus test hasFocus themselves.
bool defaultOrFocus(const Input& in) {
    return in.hasFocus || in.displayAsDefault;
}

// Styles 0 and 11 share this painter. The flat one has no edge at rest, gains a raised edge when
// hot and a sunken one when pressed, and never gets the heavy default frame. The enabled flag is
// not consulted, so a disabled button shows the face of its state.
void standard(ButtonCanvas& c, const Input& in, Result& r) {
    const int W = c.width();
    const int H = c.height();
    const QRect all(0, 0, W, H);
    const bool flat = in.style == 11;
    // Checked wins over the state, so hot and pressed look the same here. The early return leaves
    // the result empty, and the focus box needs real focus, not just the default flag.
    if (in.checked) {
        c.fillAll(adj(in.back, 0.02f));
        c.edge(all, ThreeDEdge::kSunken);
        if (in.showFocusRect && in.hasFocus) c.box(4, 4, W - 7, H - 7, sys(kWorkspace));
        return;
    }
    if (in.state == kNormal) {
        r.rebuildRegion = true;
        c.fillAll(in.back);
        if (!flat) c.edge(all, ThreeDEdge::kRaised);
    } else if (in.state == kHot) {
        c.fillAll(in.back);
        c.edge(all, ThreeDEdge::kRaised);
    } else {
        c.fillAll(in.back);
        if (flat) {
            c.edge(all, ThreeDEdge::kSunken);
        } else {
            c.box(1, 1, W - 2, H - 2, 0x99A8AC);
            c.box(0, 0, W, H, 0x000000);
        }
    }
    if (!defaultOrFocus(in)) return;
    // A QRect built from two points includes both corners, so this leaves four pixels free on each
    // side: with W = 80 it runs from 4 to 75.
    if (in.userMode && in.showFocusRect) c.focusRect(QRect(QPoint(4, 4), QPoint(W - 5, H - 5)));
    // The default frame covers the plain edge drawn above, with the black outline last and
    // outermost. A pressed button already has its own black outline and is left alone.
    if (!flat && in.state != kPressed) {
        c.edge(QRect(0, 0, W - 1, H - 1), ThreeDEdge::kRaised);
        c.box(0, 0, W - 1, H - 1, sys(kWorkspace));
        c.box(0, 0, W, H, 0x000000);
    }
}

// A disabled button gets only an edge, with no fill, so whatever the canvas held before stays
// visible inside it.
void thin(ButtonCanvas& c, const Input& in, Result& r) {
    const int W = c.width();
    const int H = c.height();
    const QRect all(0, 0, W, H);
    if (!in.enabled) {
        c.edge(all, ThreeDEdge::kRaisedInner);
        return;
    }
    if (in.state == kPressed) {
        c.fillAll(in.back);
        c.box(0, 0, W, H, 0xFFFFFF);
        // This outline is one pixel larger each way, so its right and bottom sides fall outside
        // the image. Grey covers the white on the top and left only, which gives a sunken look.
        c.box(0, 0, W + 1, H + 1, sys(kGreyText));
    } else {
        // Assigned rather than only set, so a hot face leaves the request off.
        r.rebuildRegion = in.state == kNormal;
        c.fillAll(in.back);
        c.edge(all, ThreeDEdge::kRaisedInner);
    }
    if (in.showFocusRect && defaultOrFocus(in))
        c.focusRect(QRect(QPoint(3, 3), QPoint(W - 4, H - 4)));
}

// Draws a frame two pixels thick just inside the outline, with left and right sharing their
// colours. The lines overlap at the corners, where the one drawn later shows. The hot face and the
// default face both use it with different colours.
void themedFrame(ButtonCanvas& c, int W, int H, int32_t topInner, int32_t top, int32_t side,
                 int32_t innerSide, int32_t bottomInner, int32_t bottom) {
    c.line(1, 2, W - 2, 2, topInner);
    c.line(1, 1, W - 2, 1, top);
    c.line(1, 1, 1, H - 2, side);
    c.line(W - 2, 2, W - 2, H - 2, side);
    c.line(2, 2, 2, H - 3, innerSide);
    c.line(W - 3, 3, W - 3, H - 3, innerSide);
    c.line(2, H - 3, W - 2, H - 3, bottomInner);
    c.line(2, H - 2, W - 2, H - 2, bottom);
}

void themed(ButtonCanvas& c, const Input& in, Result& r) {
    const int W = c.width();
    const int H = c.height();
    const int32_t b = in.back;
    // The disabled face is complete in itself: its outline and corners derive from the back
    // colour, not from the fixed outline colour used at the end.
    if (!in.enabled) {
        r.rebuildRegion = true;
        c.fillAll(adj(b, 0.03f));
        c.box(0, 0, W, H, adj(b, -0.1f));
        dots(c, adj(b, 0.2f));
        return;
    }
    if (in.state == kNormal || in.state == kHot) {
        r.rebuildRegion = in.state == kNormal;
        // The first gradient covers the whole face and the second lays a highlight over its top
        // five rows, so they cannot be swapped.
        c.gradient(0, 0, W, H, adj(b, 0.07f), b);
        c.gradient(0, 0, W, 5, adj(b, 0.2f), adj(b, 0.08f));
    }
    if (in.state == kNormal) {
        // Three rows of shading along the bottom weaken upwards, from -0.09 to -0.05 to -0.01.
        c.line(1, H - 2, W - 2, H - 2, adj(b, -0.09f));
        c.line(1, H - 3, W - 2, H - 3, adj(b, -0.05f));
        c.line(1, H - 4, W - 2, H - 4, adj(b, -0.01f));
        c.line(W - 2, 2, W - 2, H - 2, adj(b, -0.08f));
        c.line(1, 1, 1, H - 2, mix(0xFFFFFF, b));
        c.line(2, 2, 2, H - 2, mix(0xFFFFFF, b));
    } else if (in.state == kHot) {
        themedFrame(c, W, H, 0x89D8FD, 0xCFF0FF, 0x49BDF9, 0x7AD2FC, 0x30B3F8, 0x0097E5);
    } else {
        c.fillAll(adj(b, -0.05f));
        c.line(1, 1, W - 2, 1, adj(b, -0.16f));
        c.line(1, 2, W - 2, 2, adj(b, -0.1f));
        c.line(1, H - 2, W - 2, H - 2, adj(b, 0.07f));
        c.line(1, 1, 1, H - 2, adj(b, -0.16f));
        c.line(2, 2, 2, H - 2, adj(b, -0.1f));
        c.line(W - 2, 2, W - 2, H - 2, adj(b, 0.04f));
    }
    // The default frame appears only at rest. A hot button keeps the hot frame, and a pressed one
    // shows its focus by the rectangle alone.
    if (defaultOrFocus(in) && in.state == kNormal)
        themedFrame(c, W, H, 0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xF4D1B8, 0xE4AD89, 0xEE8269);
    if (in.userMode && in.showFocusRect && defaultOrFocus(in))
        c.focusRect(QRect(QPoint(2, 2), QPoint(W - 3, H - 3)));
    // Drawn after the state branches because their fills reach the outermost pixels and would
    // cover the outline.
    c.box(0, 0, W, H, 0x743C00);
    dots(c, adj(0x743C00, 0.3f));
}

void glossy(ButtonCanvas& c, const Input& in, Result& r) {
    const int W = c.width();
    const int H = c.height();
    const int32_t b = in.back;
    // The row where the lower half begins, for example 12 for a height of 25.
    const int M = roundHalf(H / 2.0);
    if (!in.enabled) {
        r.rebuildRegion = true;
        c.fillAll(b);
        c.box(0, 0, W, H, adj(b, -0.25f));
        c.box(1, 1, W - 2, H - 2, adj(b, 0.25f));
        dots(c, adj(b, -0.1f));
        return;
    }
    if (in.state == kNormal) {
        r.rebuildRegion = true;
        // This gradient spans the full height and the next repaints everything from row M down, so
        // only its first half stays visible and a clear break shows in the middle.
        c.gradient(1, 1, W - 1, H, adj(b, 0.05f), b);
        c.gradient(1, M, W - 2, H - 2, adj(b, -0.02f), adj(b, -0.15f));
        c.box(0, 0, W, H, 0x707070);
        c.box(1, 1, W - 2, H - 2, 0xFFFFFF);
    } else if (in.state == kHot) {
        c.gradient(1, 1, W - 2, H, adj(0xFFF7E3, 0.02f), 0xFEE6B9);
        // Equal start and end colours make the lower half one solid colour.
        c.gradient(1, M, W - 2, H - 2, 0xFEE6B9, 0xFEE6B9);
        c.box(0, 0, W, H, 0xA77532);
        c.box(1, 1, W - 2, H - 2, 0xFFFFFF);
    } else {
        c.gradient(1, 1, W - 1, H, 0xF9EDD5, 0xE6C483);
        c.gradient(1, M, W - 2, H - 2, 0xE6C483, adj(0xE6C483, -0.03f));
        c.box(0, 0, W, H, 0x8B622C);
        c.box(1, 1, W - 2, H, adj(0xBAB09E, 0.02f));
    }
    // Replaces both outlines just drawn for the normal face; the outer one takes the colour of the
    // hot outline.
    if (defaultOrFocus(in) && in.state == kNormal) {
        c.box(0, 0, W, H, 0xA77532);
        c.box(1, 1, W - 2, H - 2, 0xF0CD3D);
    }
    // Real focus is required here, so a button that is merely the default gets the coloured frame
    // without the rectangle.
    if (in.userMode && in.showFocusRect && in.hasFocus)
        c.focusRect(QRect(QPoint(2, 2), QPoint(W - 3, H - 3)));
    dots(c, adj(0x707070, 0.3f));
}

// The result is left untouched, so this face never asks for a new region or a caption colour.
// Disabled buttons fall through to the final gradient whatever their checked flag or state, and
// checked is tested before hot and pressed. No focus rectangle is drawn.
void tinted(ButtonCanvas& c, const Input& in, Result&) {
    const int W = c.width();
    const int H = c.height();
    if (in.enabled && in.checked) {
        c.fillAll(adj(0xE2B598, 0.1f));
        c.box(0, 0, W, H, adj(0x6F4B4B, 0.05f));
    } else if (in.enabled && in.state == kHot) {
        c.fillAll(0xEED2C1);
        c.box(0, 0, W, H, 0xC56A31);
    } else if (in.enabled && in.state == kPressed) {
        c.fillAll(0xE2B598);
        c.box(0, 0, W, H, 0x6F4B4B);
    } else {
        c.gradient(0, 0, W, H, mix(adj(in.back, 0.26f), 0xFFFFFF), in.back);
    }
}

// The raised face stops short of the right and bottom edges to leave room for a shadow. Pressing
// moves the face three pixels down and right over that room and drops the shadow.
void shadowed(ButtonCanvas& c, const Input& in, Result& r) {
    const int W = c.width();
    const int H = c.height();
    const int32_t b = in.back;
    const bool pressed = in.state == kPressed;
    if (!pressed) {
        r.rebuildRegion = in.state == kNormal;
        // The shadow is three outlines, darkest innermost. The face is filled afterwards and hides
        // their upper left parts, leaving the shadow on the right and bottom.
        c.box(6, 6, W - 9, H - 9, 0x808080);
        c.box(5, 5, W - 7, H - 7, 0xA0A0A0);
        c.box(4, 4, W - 5, H - 5, 0xC0C0C0);
        c.fill(QRect(0, 0, W - 5, H - 5), b);
        c.box(0, 0, W - 4, H - 4, adj(b, 0.3f));
    } else {
        c.fill(QRect(QPoint(3, 3), QPoint(W - 1, H - 1)), b);
        c.box(3, 3, W - 3, H - 3, adj(b, 0.3f));
    }
    if (in.showFocusRect && defaultOrFocus(in)) {
        if (pressed)
            c.focusRect(QRect(QPoint(6, 6), QPoint(W - 4, H - 4)));
        else
            c.focusRect(QRect(QPoint(3, 3), QPoint(W - 7, H - 7)));
    }
}

void toolbar(ButtonCanvas& c, const Input& in, Result& r) {
    const int W = c.width();
    const int H = c.height();
    const int32_t b = in.back;
    // A checked button returns before the caption colour is chosen, so its caption does not turn
    // white when pressed. Hovering only adds shading lines at the right and bottom.
    if (in.checked) {
        c.fillAll(adj(b, 0.2f));
        c.box(0, 0, W, H, adj(b, -0.3f));
        dots(c, adj(b, -0.1f));
        if (in.mouseOver) {
            c.line(W - 2, 1, W - 2, H - 2, adj(b, -0.04f));
            c.line(1, H - 2, W - 2, H - 2, adj(b, -0.07f));
            c.line(1, H - 3, W - 2, H - 3, adj(b, -0.04f));
        }
        return;
    }
    if (in.state == kNormal) {
        r.rebuildRegion = true;
        c.fillAll(b);
    } else if (in.state == kHot) {
        // The hot face is one row shorter than the canvas. The last row holds a separate dark
        // line, which survives because the outline below is also drawn one row short.
        c.gradient(0, 0, W, H - 1, adj(b, 0.03f), b);
        c.gradient(0, 0, W, 5, adj(b, 0.11f), adj(b, 0.04f));
        c.line(W - 2, 1, W - 2, H - 2, adj(b, -0.06f));
        c.line(0, H - 5, W - 3, H - 5, adj(b, -0.01f));
        c.line(0, H - 3, W - 3, H - 3, adj(b, -0.06f));
        c.line(0, H - 4, W - 3, H - 4, adj(b, -0.04f));
        c.line(1, H - 1, W - 1, H - 1, adj(b, -0.17f));
        c.line(0, 1, 1, H - 4, adj(b, 0.04f));
        c.box(0, 0, W, H - 1, adj(b, -0.15f));
        dots(c, adj(b, -0.1f));
    } else {
        c.fillAll(adj(b, -0.05f));
        c.line(1, 1, W - 2, 1, adj(b, -0.12f));
        c.line(1, 2, W - 2, 2, adj(b, -0.08f));
        c.line(1, H - 2, W - 2, H - 2, adj(b, -0.01f));
        c.line(1, H - 1, W - 2, H - 1, adj(b, -0.02f));
        c.box(0, 0, W, H, adj(b, -0.3f));
        dots(c, adj(b, -0.1f));
    }
    // The caption turns white while pressed. It is a colour of this face only: the ForeColor
    // the page set is kept and comes back with the next face.
    r.foreColor = in.state == kPressed ? 0xFFFFFF : std::optional<int32_t>();
}

void pale(ButtonCanvas& c, const Input& in, Result& r) {
    const int W = c.width();
    const int H = c.height();
    if (!in.enabled) {
        c.fillAll(in.back);
        dots(c, in.back);
        return;
    }
    // At rest the face is a plain fill without an outline; the frame at the end is reached only
    // when hot or pressed.
    if (in.state == kNormal) {
        r.rebuildRegion = true;
        c.fillAll(in.back);
        return;
    }
    if (in.state == kHot) {
        // The break lies below the middle: a height of 25 gives 14.7, so row 15. From there down
        // the face is a solid colour equal to the end of the gradient above.
        const int N = roundHalf(H / 1.7);
        c.gradient(1, 1, W - 2, H - 2, 0xFDF9F1, 0xF8ECD0);
        c.gradient(1, N, W - 2, H - 2, 0xF8ECD0, 0xF8ECD0);
    } else {
        c.gradient(1, 1, W - 2, H - 2, 0xF1DEB0, adj(0xF8EFD8, 0.04f));
    }
    c.box(0, 0, W, H, 0xCA9E61);
    c.box(1, 1, W - 2, H - 2, 0xFFFFFF);
    dots(c, adj(0xCA9E61, 0.3f));
}

void gel(ButtonCanvas& c, const Input& in, Result&) {
    const int W = c.width();
    const int H = c.height();
    const int32_t b = in.back;
    // K is the height of the upper band and L what remains: for H = 27 they are 10 and 17. Both
    // must use the same divisor, or the bands would leave a gap or overrun.
    const int K = roundHalf(H / 2.7);
    const int L = roundHalf(H - H / 2.7);
    const auto bands = [&](int32_t u1, int32_t u2, int32_t l1, int32_t l2) {
        c.gradient(0, 0, W, K, u1, u2);
        c.gradient(0, K, W, L, l1, l2);
        c.box(0, 0, W, H, adj(b, -0.34f));
    };
    if (in.checked) {
        bands(0xA9D9FF, 0x6FC0FF, 0x3FABFF, 0x75E1FF);
        // The second pass covers the first completely, and its colours are those of the pressed
        // face.
        if (in.mouseOver) bands(0x58C1FF, 0x51AFFF, 0x468FFF, 0x5FD3FF);
    } else if (in.state == kNormal) {
        c.fillAll(b);
        bands(mix(adj(b, 0.09f), 0xFFFFFF), mix(adj(b, 0.07f), b), b, adj(b, 0.03f));
    } else if (in.state == kHot) {
        bands(0xE1FFFF, 0xACEAFF, 0x67D7FF, 0x99E4FF);
    } else {
        bands(0x58C1FF, 0x51AFFF, 0x468FFF, 0x5FD3FF);
    }
}

void glass(ButtonCanvas& c, const Input& in, Result& r) {
    const int W = c.width();
    const int H = c.height();
    const int32_t b = in.back;
    const int M = roundHalf(H / 2.0);
    // Pressed counts only while enabled. A disabled button takes the other branch in every state
    // and asks for the region each time.
    if (in.state == kPressed && in.enabled) {
        c.gradient(0, 0, W, M, 0xFFFFFF, adj(b, -0.1f));
        c.gradient(0, M, W, H, adj(b, -0.1f), adj(b, -0.05f));
        c.box(1, 1, W - 2, H, 0xFFFFFF);
        c.box(0, 0, W, H, adj(b, -0.23f));
        dots(c, adj(b, -0.1f));
        c.line(2, H - 1, W - 2, H - 1, adj(b, -0.4f));
    } else {
        r.rebuildRegion = in.state == kNormal || !in.enabled;
        c.gradient(0, 0, W, M, 0xFFFFFF, b);
        c.gradient(0, M, W, H, b, b);
        c.box(1, 1, W - 2, H, 0xFFFFFF);
        c.box(0, 0, W, H, adj(b, -0.2f));
        c.line(2, H - 1, W - 2, H - 1, adj(b, -0.25f));
    }
    dots(c, adj(b, 0.05f));
    // The focus outline follows the caption instead of the button edges. A default QRect is
    // invalid, so nothing is drawn until a caption outline is available.
    if (in.showFocusRect && defaultOrFocus(in) && in.captionRect.isValid())
        c.focusRect(in.captionRect);
}

void sheen(ButtonCanvas& c, const Input& in, Result& r) {
    // Nothing is painted for a disabled button, so the canvas stays as it was.
    if (!in.enabled) return;
    const int W = c.width();
    const int H = c.height();
    const int32_t b = in.back;
    if (in.state == kNormal) {
        r.rebuildRegion = true;
        c.fillAll(b);
        // The highlight fills rows 0 to 4 and the lower gradient starts at row 6, so row 5 keeps
        // the plain fill and separates the two.
        c.gradient(0, 0, W, 5, adj(mix(b, 0xFFFFFF), 0.1f), b);
        c.line(1, 6, 1, H - 1, adj(b, -0.03f));
        c.line(2, 6, 2, H - 1, adj(b, -0.01f));
        c.gradient(0, 6, W, H - 1, adj(b, -0.05f), mix(0xFFFFFF, adj(b, 0.1f)));
        c.box(0, 0, W, H, adj(b, -0.33f));
    } else if (in.state == kHot) {
        c.fillAll(adj(b, 0.05f));
        c.gradient(0, 0, W, 5, adj(mix(adj(b, 0.05f), 0xFFFFFF), 0.15f), adj(b, 0.05f));
        c.line(1, 6, 1, H - 1, adj(b, -0.35f));
        c.line(2, 6, 2, H - 1, adj(b, -0.15f));
        c.gradient(0, 6, W, H - 1, b, mix(0xFFFFFF, adj(b, 0.15f)));
        c.box(0, 0, W, H, adj(b, -0.28f));
    } else {
        c.fillAll(adj(b, -0.03f));
        c.gradient(0, 0, W, 5, adj(mix(b, 0xFFFFFF), 0.1f), b);
        c.line(1, 6, 1, H - 1, adj(b, -0.06f));
        c.line(2, 6, 2, H - 1, adj(b, -0.04f));
        c.gradient(0, 6, W, H - 1, adj(b, -0.08f), mix(0xFFFFFF, adj(b, 0.07f)));
        c.box(0, 0, W, H, adj(b, -0.36f));
    }
    dots(c, adj(b, -0.1f));
}

} // namespace

// These are the same styles whose painters soften their corners with dots, so the two should
// change together. An unknown style counts as square.
bool PushButtonFaces::rounded(int style) {
    switch (style) {
    case 2:
    case 3:
    case 6:
    case 7:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

// An unknown style paints nothing and returns an empty result: no region request and no caption
// colour.
PushButtonFaces::Result PushButtonFaces::paint(ButtonCanvas& canvas, const Input& in) {
    Result result;
    switch (in.style) {
    case 0:
    case 11:
        standard(canvas, in, result);
        break;
    case 1:
        thin(canvas, in, result);
        break;
    case 2:
        themed(canvas, in, result);
        break;
    case 3:
        glossy(canvas, in, result);
        break;
    case 4:
        tinted(canvas, in, result);
        break;
    case 5:
        shadowed(canvas, in, result);
        break;
    case 6:
        toolbar(canvas, in, result);
        break;
    case 7:
        pale(canvas, in, result);
        break;
    case 8:
        gel(canvas, in, result);
        break;
    case 9:
        glass(canvas, in, result);
        break;
    case 10:
        sheen(canvas, in, result);
        break;
    default:
        break;
    }
    return result;
}

} // namespace korvane
