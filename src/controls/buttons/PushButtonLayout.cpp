/*
 * Works out where a push button's picture and caption go, and which character is its access key.
 * The layout runs in stages over four coordinates: picture alignment gives a first position,
 * caption alignment may replace the horizontal one, and then the access key, the pressed state and
 * the style shift the outcome. It keeps no state and draws nothing.
 */
#include "controls/buttons/PushButtonLayout.h"

#include <algorithm>

namespace korvane {

// A negative height gives 0 and a height of 60 gives 48. The layout uses this one number as both
// width and height.
int PushButtonLayout::pictureSide(int pictureHeightPixels) {
    return std::clamp(pictureHeightPixels, 0, 48);
}

PushButtonLayout PushButtonLayout::compute(const Input& in) {
    const int W = in.width;
    const int H = in.height;
    const int tw = in.textWidth;
    const int th = in.textHeight;
    const int P = in.hasPicture ? in.pictureSide : 0;
    int px = 0;
    int py = 0;
    int cx = 0;
    int cy = 0;
    switch (in.pictureAlign) {
    case 0:
        px = 4;
        py = half(H - P);
        // With W = 100, tw = 40 and P = 16 the caption starts at 50 - 20 + 8 = 38. A width of 90
        // would give 13, so the lower bound of 24 keeps it clear of the picture.
        cx = std::max(half(W) - half(tw) + half(P), P + 8);
        cy = half(H) - half(th);
        break;
    case 1:
        px = std::max(half(W - P - tw), 4);
        py = half(H - P);
        cx = std::max(half(W) - half(tw) + half(P) + 3, P + 8);
        cy = half(H) - half(th);
        break;
    case 2:
        px = W - P - 4;
        py = half(H - P);
        cx = W - tw - 4 - P;
        cy = half(H) - half(th);
        break;
    case 3:
        px = std::min(half(W - P + tw), W - P - 4);
        py = half(H - P);
        cx = half(W) - half(tw) - half(P) - 3;
        // A caption too wide to centre is placed to end where the picture begins at its right
        // limit.
        if (cx < 0) cx = W - tw - 4 - P;
        cy = half(H) - half(th);
        break;
    case 4:
        px = half(W - P);
        py = half(H - P);
        cx = half(W) - half(tw);
        cy = half(H) - half(th);
        break;
    case 5:
    case 6:
        px = half(W - P);
        py = in.pictureAlign == 5 ? 4 : std::max(half(H - P - th), 4);
        cx = half(W) - half(tw);
        cy = half(H) + half(P) - half(th) + 2;
        break;
    case 7:
    case 8:
        px = half(W - P);
        py = in.pictureAlign == 7 ? H - P - 4 : std::min(half(H - P + th), H - P - 4);
        cx = half(W) - half(tw);
        cy = half(H) - half(P) - half(th) - 2;
        break;
    default:
        break;
    }

    // The vertical position is recomputed because alignments 5 to 8 move the caption two pixels
    // even when P is 0.
    if (!in.hasPicture) {
        px = 0;
        py = 0;
        cy = half(H) - half(th);
        if (in.captionAlign == 0) cx = 4;
        if (in.captionAlign == 1) cx = half(W) - half(tw);
        if (in.captionAlign == 2) cx = W - tw - 4;
    } else if (in.captionAlign == 0) {
        cx = in.pictureAlign == 0 ? P + 8 : (in.pictureAlign == 1 ? P + px + 4 : 4);
    } else if (in.captionAlign == 2) {
        if (in.pictureAlign == 2)
            cx = W - tw - 4 - P;
        else if (in.pictureAlign != 3)
            cx = W - tw - 4;
    }
    if (in.hasAccessKey) cx += 3;

    PushButtonLayout out;
    if (in.pressed) {
        if (in.style == 0 || in.style == 1) {
            px += 1;
            py += 1;
            // Both corners count, so the size stays tw by th, one pixel further on.
            out.captionBox = QRect(QPoint(cx + 1, cy + 1), QPoint(cx + tw, cy + th));
        } else if (in.style == 5) {
            px += 2;
            py += 2;
            out.captionBox = QRect(QPoint(cx + 1, cy + 2), QPoint(cx + tw, cy + th));
        } else {
            out.captionBox = QRect(cx, cy, tw, th);
        }
    } else if (in.style == 5) {
        // The raised face of style 5 leaves room for its shadow at the right and bottom, so the
        // contents move up and left.
        px -= 1;
        py -= 1;
        out.captionBox = QRect(cx - 2, cy - 2, tw, th);
    } else {
        out.captionBox = QRect(cx, cy, tw, th);
        out.captionRect = QRect(QPoint(cx - 2, cy), QPoint(cx + tw, cy + th));
    }
    out.picture = QPoint(px, py);
    return out;
}

// In "A && &B" the search resumes after the doubled pair and returns b; "R&&D" finds no further
// ampersand and has no key.
std::optional<QChar> PushButtonLayout::accessKey(const QString& caption) {
    if (caption.size() <= 1) return std::nullopt;
    const qsizetype a = caption.indexOf(QLatin1Char('&'));
    if (a < 0 || a == caption.size() - 1) return std::nullopt;
    if (caption.at(a + 1) != QLatin1Char('&')) return caption.at(a + 1).toLower();
    const qsizetype b = caption.indexOf(QLatin1Char('&'), a + 2);
    if (b < 0 || b == caption.size() - 1) return std::nullopt;
    if (caption.at(b + 1) == QLatin1Char('&')) return std::nullopt;
    return caption.at(b + 1).toLower();
}

} // namespace korvane
