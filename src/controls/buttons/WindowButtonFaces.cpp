// The faces of the window button's fourteen styles: what each style draws over the face fill in
// its up look (with the hover variant), its down look and its disabled look, and the caption in
// its eight modes. Every face is a fixed sequence of steps; later steps paint over earlier ones.

#include "controls/buttons/ButtonCanvas.h"
#include "controls/buttons/WindowButton.h"
#include "core/Conversions.h"
#include "toolkit/OleColor.h"

#include <QPainter>

#include <cstdlib>

namespace korvane {

namespace {

// The looks a face is drawn in; the same numbers select the pictures' drawing.
constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr int kDisabled = 2;

// Caption modes: up, up under the pointer, down, disabled etched, disabled flat, disabled of the
// gradient style, disabled of the shaded style, down of the shaded style.
constexpr int kCaptionUp = 0;
constexpr int kCaptionOver = 1;
constexpr int kCaptionDown = 2;
constexpr int kCaptionEtched = 3;
constexpr int kCaptionFlat = 4;
constexpr int kCaptionGradientDisabled = 5;
constexpr int kCaptionShadedDisabled = 6;
constexpr int kCaptionShadedDown = 7;
// The down look of the flat-framed style: the caption where it rests, in the hover text colour
// and without effect; kept as a mode so a caption over a picture is drawn again the same way.
constexpr int kCaptionFlatDown = 8;

// The outline of a framed-gradient face while the pointer is over it, and while it has the
// focus or is the default button: six fixed colours each.
constexpr int32_t kGradientHoverLines[6] = {0x31B2FF, 0x0096E7, 0xCEF3FF,
                                            0x8CDBFF, 0x6BCBFF, 0x6BCBFF};
constexpr int32_t kGradientFocusLines[6] = {0xE7AE8C, 0xEF826B, 0xFFE7CE,
                                            0xF7D7BD, 0xF0D1B5, 0xF0D1B5};
constexpr int32_t kGradientFrame = 0x733C00;
constexpr int32_t kGradientCorner = 0x7B4D10;
constexpr int32_t kFlatFocusBox = 0xCC9999;

int roundedShift(float step, int row) {
    return int(conv::roundHalfEven(double(step * float(row))));
}

// Outlines of the client rectangle inset by `inset` (0 on the edge, -1 one pixel inside):
// top and left in the first colour, right and bottom in the second, then the same one pixel
// further in, unless only the outer outline is asked for.
void bevel(ButtonCanvas& canvas, int32_t outerTopLeft, int32_t outerBottomRight,
           int32_t innerTopLeft, int32_t innerBottomRight, int inset, bool outerOnly) {
    const int b = canvas.height() - 1 + inset;
    const int r = canvas.width() - 1 + inset;
    const int o = std::abs(inset);
    canvas.line(o, b, o, o, outerTopLeft);
    canvas.line(o, o, r, o, outerTopLeft);
    canvas.line(r, o, r, b, outerBottomRight);
    canvas.line(r, b, o - 1, b, outerBottomRight);
    if (outerOnly) return;
    canvas.line(o + 1, b - 1, o + 1, o + 1, innerTopLeft);
    canvas.line(o + 1, o + 1, r - 1, o + 1, innerTopLeft);
    canvas.line(r - 1, o + 1, r - 1, b - 1, innerBottomRight);
    canvas.line(r - 1, b - 1, o, b - 1, innerBottomRight);
}

void cornerPixels(ButtonCanvas& canvas, int32_t colour) {
    const int w = canvas.width(), h = canvas.height();
    canvas.setPixel(1, 1, colour);
    canvas.setPixel(1, h - 2, colour);
    canvas.setPixel(w - 2, 1, colour);
    canvas.setPixel(w - 2, h - 2, colour);
}

// The six outline steps of a framed-gradient face under the pointer or with the focus.
void gradientOutline(ButtonCanvas& canvas, const int32_t (&c)[6]) {
    const int w = canvas.width(), h = canvas.height();
    canvas.box(1, 2, w - 2, h - 4, c[0]);
    canvas.line(2, h - 2, w - 2, h - 2, c[1]);
    canvas.line(2, 1, w - 2, 1, c[2]);
    canvas.line(1, 2, w - 1, 2, c[3]);
    canvas.line(2, 3, 2, h - 3, c[4]);
    canvas.line(w - 3, 3, w - 3, h - 3, c[5]);
}

} // namespace

void WindowButton::drawFace(int state) {
    m_face = QImage(m_clientWidth, m_clientHeight, QImage::Format_ARGB32_Premultiplied);
    ButtonCanvas canvas(m_face);
    canvas.fillAll(m_palette.face);
    const int look = !m_enabled ? kDisabled : (state == 2 ? kDown : kUp);
    drawStyleFace(canvas, look);
    drawPictures(canvas, look);
}

void WindowButton::drawFocus(ButtonCanvas& canvas) {
    if (m_hasFocus && m_showFocusRect) canvas.focusRect(m_focusRect);
}

void WindowButton::drawStyleFace(ButtonCanvas& canvas, int look) {
    const Palette& p = m_palette;
    const int w = m_clientWidth, h = m_clientHeight;
    const int upCaption = m_isOver ? kCaptionOver : kCaptionUp;
    auto S = [this](int32_t colour, int amount) {
        return shiftColour(colour, amount, false, m_softBevel);
    };
    switch (m_buttonType) {
    case 1:
        // Two outlines one pixel in, raised or sunk, inside a dark frame.
        drawCaption(canvas, look == kUp     ? upCaption
                            : look == kDown ? kCaptionDown
                                            : kCaptionEtched);
        if (look == kDown)
            bevel(canvas, p.shadow, p.highlight, p.shadow, p.highlight, -1, false);
        else
            bevel(canvas, p.highlight, p.shadow, p.highlight, p.shadow, -1, false);
        canvas.box(0, 0, w, h, p.darkShadow);
        if (look != kDisabled) drawFocus(canvas);
        break;
    case 2:
        // The default button carries a dark frame round its bevel.
        if (look == kDisabled) {
            drawCaption(canvas, kCaptionEtched);
            bevel(canvas, p.highlight, p.darkShadow, p.light, p.shadow, 0, false);
        } else if (m_displayAsDefault && look == kUp) {
            drawCaption(canvas, upCaption);
            bevel(canvas, p.highlight, p.darkShadow, p.light, p.shadow, -1, false);
            drawFocus(canvas);
            canvas.box(0, 0, w, h, p.darkShadow);
        } else if (m_displayAsDefault) {
            drawCaption(canvas, kCaptionDown);
            canvas.box(0, 0, w, h, p.darkShadow);
            canvas.box(1, 1, w - 2, h - 2, p.shadow);
            drawFocus(canvas);
        } else if (look == kUp) {
            drawCaption(canvas, upCaption);
            bevel(canvas, p.highlight, p.darkShadow, p.light, p.shadow, 0, false);
        } else {
            drawCaption(canvas, kCaptionDown);
            bevel(canvas, p.darkShadow, p.highlight, p.shadow, p.light, 0, false);
        }
        break;
    case 3:
        drawGradientFace(canvas, look);
        break;
    case 4:
        drawRoundedFace(canvas, look);
        break;
    case 5:
        drawFlatFramedFace(canvas, look);
        break;
    case 6: {
        // A soft bevel whose light side is a little lighter than the light colour.
        const int32_t soft = S(p.light, 8);
        if (look == kDown) {
            drawCaption(canvas, kCaptionDown);
            bevel(canvas, p.shadow, soft, p.shadow, soft, 0, false);
        } else {
            drawCaption(canvas, look == kUp ? upCaption : kCaptionFlat);
            bevel(canvas, soft, p.shadow, soft, p.shadow, 0, false);
        }
        if (look != kDisabled) drawFocus(canvas);
        break;
    }
    case 7:
    case 8:
    case 12:
        // Style 7 is always raised; 8 and 12 are flat until the pointer comes over them.
        if (look == kDisabled) {
            drawCaption(canvas, kCaptionEtched);
            if (m_buttonType == 7) bevel(canvas, p.highlight, p.shadow, 0, 0, 0, true);
        } else if (look == kUp) {
            drawCaption(canvas, upCaption);
            if (m_buttonType == 7 || (m_buttonType == 8 && m_isOver))
                bevel(canvas, p.highlight, p.shadow, 0, 0, 0, true);
            else if (m_buttonType == 12 && m_isOver)
                bevel(canvas, p.highlight, p.darkShadow, p.light, p.shadow, 0, false);
            drawFocus(canvas);
        } else {
            drawCaption(canvas, kCaptionDown);
            if (m_buttonType == 12)
                bevel(canvas, p.darkShadow, p.highlight, p.shadow, p.light, 0, false);
            else
                bevel(canvas, p.shadow, p.highlight, 0, 0, 0, true);
            drawFocus(canvas);
        }
        break;
    case 9:
        // Flat; under the pointer a fill and a frame in the hover colours.
        if (look == kDisabled) {
            drawCaption(canvas, kCaptionFlat);
        } else if (look == kUp) {
            if (m_isOver) canvas.fill(QRect(1, 1, w, h), p.hoverFill);
            drawCaption(canvas, upCaption);
            if (m_isOver) canvas.box(0, 0, w, h, p.hoverFrame);
            drawFocus(canvas);
        } else {
            if (m_isOver)
                canvas.fill(QRect(0, 0, w, h), m_colorScheme != 2
                                                   ? blendWithWhite(p.hoverFrame, 128)
                                                   : S(p.hoverFill, -32));
            drawCaption(canvas, kCaptionDown);
            canvas.box(0, 0, w, h, p.hoverFrame);
            drawFocus(canvas);
        }
        break;
    case 11: {
        // What lies behind the button, with the caption on it.
        if (!m_backdrop.isNull()) canvas.painter().drawImage(0, 0, m_backdrop);
        drawCaption(canvas, look == kUp     ? upCaption
                            : look == kDown ? kCaptionDown
                                            : kCaptionEtched);
        if (look != kDisabled) drawFocus(canvas);
        break;
    }
    case 13: {
        if (look == kDisabled) {
            drawCaption(canvas, kCaptionEtched);
            break;
        }
        QPainter& painter = canvas.painter();
        const bool down = look == kDown;
        const int32_t pen = down ? p.darkShadow : (m_isOver ? p.shadow : p.face);
        painter.setPen(QPen(OleColor::toQColor(pen), 2));
        painter.setBrush(OleColor::toQColor(down ? S(p.face, -32) : p.face));
        painter.drawEllipse(QRect(1, 1, w - 2, h - 2));
        painter.setBrush(Qt::NoBrush);
        drawCaption(canvas, down ? kCaptionDown : upCaption);
        break;
    }
    case 14:
        drawShadedFace(canvas, look);
        break;
    default:
        // Style 10 and unknown styles: the face fill alone, without caption or focus mark.
        break;
    }
}

void WindowButton::drawGradientFace(ButtonCanvas& canvas, int look) {
    const int32_t base = m_palette.gradientBase;
    const int w = m_clientWidth, h = m_clientHeight;
    auto Sp = [this](int32_t colour, int amount) {
        return shiftColour(colour, amount, true, m_softBevel);
    };
    const float step = 25.0f / float(h);
    if (look == kDisabled) {
        canvas.fill(QRect(0, 0, w, h), Sp(base, -24));
        drawCaption(canvas, kCaptionGradientDisabled);
        canvas.box(0, 0, w, h, Sp(base, -84));
        cornerPixels(canvas, Sp(base, -72));
        return;
    }
    if (look == kDown) {
        // Dark at the top, light at the bottom.
        const int32_t b = Sp(base, -32);
        for (int i = 1; i <= h; ++i)
            canvas.line(0, h - i, w, h - i, Sp(b, -roundedShift(step, i)));
        drawCaption(canvas, kCaptionDown);
        canvas.box(0, 0, w, h, kGradientFrame);
        cornerPixels(canvas, kGradientCorner);
        canvas.line(2, h - 2, w - 2, h - 2, Sp(b, 16));
        canvas.line(1, h - 3, w - 2, h - 3, Sp(b, 10));
        canvas.line(w - 2, 2, w - 2, h - 2, Sp(b, 5));
        canvas.line(w - 3, 3, w - 3, h - 3, base);
        canvas.line(2, 1, w - 2, 1, Sp(b, -32));
        canvas.line(1, 2, w - 2, 2, Sp(b, -24));
        canvas.line(1, 2, 1, h - 2, Sp(b, -32));
        canvas.line(2, 2, 2, h - 2, Sp(b, -22));
        return;
    }
    // Light at the top, darker towards the bottom; row 0 keeps the face fill.
    for (int i = 1; i <= h; ++i)
        canvas.line(0, i, w, i, Sp(base, -roundedShift(step, i)));
    drawCaption(canvas, m_isOver ? kCaptionOver : kCaptionUp);
    canvas.box(0, 0, w, h, kGradientFrame);
    cornerPixels(canvas, kGradientCorner);
    if (m_isOver) {
        gradientOutline(canvas, kGradientHoverLines);
    } else if ((m_hasFocus || m_displayAsDefault) && m_showFocusRect) {
        gradientOutline(canvas, kGradientFocusLines);
    } else {
        canvas.line(2, h - 2, w - 2, h - 2, Sp(base, -48));
        canvas.line(1, h - 3, w - 2, h - 3, Sp(base, -32));
        canvas.line(w - 2, 2, w - 2, h - 2, Sp(base, -36));
        canvas.line(w - 3, 3, w - 3, h - 3, Sp(base, -24));
        canvas.line(2, 1, w - 2, 1, Sp(base, 16));
        canvas.line(1, 2, w - 2, 2, Sp(base, 10));
        canvas.line(1, 2, 1, h - 2, Sp(base, -5));
        canvas.line(2, 3, 2, h - 3, Sp(base, -10));
    }
}

void WindowButton::drawRoundedFace(ButtonCanvas& canvas, int look) {
    const Palette& p = m_palette;
    const int w = m_clientWidth, h = m_clientHeight;
    auto S = [this](int32_t colour, int amount) {
        return shiftColour(colour, amount, false, m_softBevel);
    };
    if (look != kDown) {
        // The face does not change under the pointer; only the caption colour does.
        canvas.fill(QRect(1, 1, w - 2, h - 2), p.light);
        drawCaption(canvas, look == kDisabled ? kCaptionEtched
                            : m_isOver        ? kCaptionOver
                                              : kCaptionUp);
        canvas.box(0, 0, w, h, p.darkShadow);
        cornerPixels(canvas, p.darkShadow);
        canvas.line(1, 2, 2, 0, p.face);
        canvas.line(3, 2, w - 3, 2, p.highlight);
        canvas.line(2, 2, 2, h - 3, p.highlight);
        canvas.setPixel(3, 3, p.highlight);
        canvas.line(w - 3, 1, w - 3, h - 3, p.face);
        canvas.line(1, h - 3, w - 3, h - 3, p.face);
        canvas.setPixel(w - 4, h - 4, p.face);
        canvas.line(w - 2, 2, w - 2, h - 2, p.shadow);
        canvas.line(2, h - 2, w - 2, h - 2, p.shadow);
        canvas.setPixel(w - 3, h - 3, p.shadow);
        return;
    }
    const int32_t pressed = S(p.shadow, -16);
    canvas.fill(QRect(1, 1, w - 2, h - 2), pressed);
    // The caption's effect takes the pressed fill as its base for this one drawing.
    const int32_t base = m_palette.gradientBase;
    m_palette.gradientBase = pressed;
    drawCaption(canvas, kCaptionDown);
    m_palette.gradientBase = base;
    canvas.box(0, 0, w, h, p.darkShadow);
    canvas.box(1, 1, w - 2, h - 2, S(p.shadow, -64));
    canvas.box(2, 2, w - 4, h - 4, S(p.shadow, -32));
    canvas.setPixel(2, 2, S(p.shadow, -64));
    canvas.setPixel(3, 3, S(p.shadow, -32));
    cornerPixels(canvas, p.darkShadow);
    canvas.line(w - 3, 1, w - 3, h - 3, p.shadow);
    canvas.line(1, h - 3, w - 2, h - 3, p.shadow);
    canvas.setPixel(w - 4, h - 4, p.shadow);
    canvas.line(w - 2, 3, w - 2, h - 2, S(p.shadow, -16));
    canvas.line(3, h - 2, w - 2, h - 2, S(p.shadow, -16));
    canvas.line(w - 2, h - 3, w - 4, h - 1, S(p.shadow, -32));
    canvas.setPixel(2, h - 2, S(p.shadow, -32));
    canvas.setPixel(w - 2, 2, S(p.shadow, -32));
}

void WindowButton::drawFlatFramedFace(ButtonCanvas& canvas, int look) {
    const Palette& p = m_palette;
    const int w = m_clientWidth, h = m_clientHeight;
    auto S = [this](int32_t colour, int amount) {
        return shiftColour(colour, amount, false, m_softBevel);
    };
    // This style marks the focus with a box round the caption instead of the dotted rectangle.
    auto focusBox = [&] {
        if (!m_hasFocus || !m_showFocusRect) return;
        canvas.box(m_captionRect.left() - 2, m_captionRect.top() - 1, m_captionRect.width() + 4,
                   m_captionRect.height() + 2, kFlatFocusBox);
    };
    switch (look) {
    case kUp:
        canvas.fill(QRect(1, 1, w - 1, h - 1), S(p.face, 12));
        drawCaption(canvas, m_isOver ? kCaptionOver : kCaptionUp);
        canvas.box(1, 1, w - 1, h - 1, p.highlight);
        canvas.box(0, 0, w - 1, h - 1, S(p.shadow, -26));
        canvas.setPixel(1, h - 2, S(p.shadow, 26));
        canvas.setPixel(w - 2, 1, S(p.shadow, 26));
        focusBox();
        break;
    case kDown:
        canvas.fill(QRect(1, 1, w - 2, h - 2), S(p.shadow, 16));
        canvas.box(0, 0, w - 1, h - 1, S(p.shadow, -26));
        canvas.line(w - 1, 1, w - 1, h, p.highlight);
        canvas.line(1, h - 1, w - 1, h - 1, p.highlight);
        drawCaption(canvas, kCaptionFlatDown);
        focusBox();
        break;
    default:
        drawCaption(canvas, kCaptionFlat);
        canvas.box(0, 0, w, h, p.shadow);
        break;
    }
}

void WindowButton::drawShadedFace(ButtonCanvas& canvas, int look) {
    const Palette& p = m_palette;
    const int w = m_clientWidth, h = m_clientHeight;
    auto S = [this](int32_t colour, int amount) {
        return shiftColour(colour, amount, false, m_softBevel);
    };
    if (look == kDown) {
        canvas.fill(QRect(1, 1, w, h), S(p.face, -9));
        canvas.box(0, 0, w, h, S(p.shadow, -48));
        canvas.line(2, h - 2, w - 2, h - 2, p.highlight);
        canvas.line(w - 2, 2, w - 2, h - 1, p.highlight);
        drawCaption(canvas, kCaptionShadedDown);
        drawFocus(canvas);
        return;
    }
    if (look == kUp && m_isOver) {
        canvas.fill(QRect(0, 0, w, h), p.light);
    } else {
        // From the highlight colour at the top, darker by 58 steps over the height.
        const float step = 58.0f / float(h);
        for (int i = 1; i <= h; ++i)
            canvas.line(0, i, w, i, S(p.highlight, -roundedShift(step, i)));
    }
    if (look == kDisabled) {
        // Caption after the frame, as the disabled look draws it.
        canvas.box(0, 0, w, h, S(p.shadow, -50));
        canvas.box(1, 1, w - 2, h - 2, S(p.face, -9));
        canvas.fill(QRect(2, 2, w - 4, 2), p.highlight);
        canvas.fill(QRect(2, 4, 2, h - 6), p.highlight);
        drawCaption(canvas, kCaptionShadedDisabled);
        return;
    }
    // The default button's caption is bold, for this drawing only.
    m_boldCaption = m_displayAsDefault;
    drawCaption(canvas, m_isOver ? kCaptionOver : kCaptionUp);
    m_boldCaption = false;
    canvas.box(0, 0, w, h, S(p.shadow, -50));
    canvas.box(1, 1, w - 2, h - 2, S(p.face, -9));
    canvas.fill(QRect(2, 2, w - 4, 2), p.highlight);
    canvas.fill(QRect(2, 4, 2, h - 6), p.highlight);
    drawFocus(canvas);
}

// --- caption ------------------------------------------------------------------------------

void WindowButton::drawCaptionText(ButtonCanvas& canvas, const QRect& at, int32_t colour) {
    if (m_caption.isEmpty()) return;
    QPainter& painter = canvas.painter();
    QFont captionFont = font();
    if (m_boldCaption) captionFont.setBold(true);
    painter.setFont(captionFont);
    painter.setPen(OleColor::toQColor(colour));
    painter.drawText(at, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, m_caption);
}

void WindowButton::drawCaptionEffect(ButtonCanvas& canvas, const QRect& at) {
    if (m_specialEffect <= 0) return;
    int32_t base = m_palette.face;
    if (m_buttonType == 3 || m_buttonType == 4 || m_buttonType == 14)
        base = m_palette.gradientBase;
    else if (m_buttonType == 9 && m_lastState == 0 && m_isOver && m_colorScheme != 2)
        base = m_palette.hoverFill;
    // Embossed (1): dark lower right, light upper left; engraved (2) the other way round;
    // shadowed (3 and above): the dark copy only.
    const bool engraved = m_specialEffect == 2;
    drawCaptionText(canvas, at.translated(1, 1),
                    shiftColour(base, engraved ? 40 : -40, false, m_softBevel));
    if (m_specialEffect <= 2)
        drawCaptionText(canvas, at.translated(-1, -1),
                        shiftColour(base, engraved ? -40 : 40, false, m_softBevel));
}

void WindowButton::drawCaption(ButtonCanvas& canvas, int mode) {
    m_captionState = mode;
    const Palette& p = m_palette;
    const QRect& up = m_captionRect;
    const QRect& pressed = m_captionCalcRect;
    switch (mode) {
    case kCaptionUp:
    case kCaptionOver:
        drawCaptionEffect(canvas, up);
        drawCaptionText(canvas, up, mode == kCaptionUp ? p.text : p.textOver);
        break;
    case kCaptionDown:
        drawCaptionEffect(canvas, pressed);
        drawCaptionText(canvas, pressed, m_buttonType == 4 ? p.light : p.textOver);
        break;
    case kCaptionEtched:
        drawCaptionText(canvas, pressed, p.highlight);
        drawCaptionText(canvas, up, p.shadow);
        break;
    case kCaptionFlat:
        drawCaptionText(canvas, up, p.shadow);
        break;
    case kCaptionGradientDisabled:
        drawCaptionText(canvas, up, shiftColour(p.gradientBase, -104, true, m_softBevel));
        break;
    case kCaptionShadedDisabled:
        drawCaptionText(canvas, pressed, p.highlight);
        drawCaptionText(canvas, up, p.face);
        break;
    case kCaptionFlatDown:
        drawCaptionText(canvas, up, p.textOver);
        break;
    case kCaptionShadedDown:
        drawCaptionText(canvas, pressed, shiftColour(p.shadow, -50, false, m_softBevel));
        drawCaptionText(canvas, up, p.highlight);
        break;
    default:
        break;
    }
}

} // namespace korvane
