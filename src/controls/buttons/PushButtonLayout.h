#pragma once

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace korvane {

// Where a push button puts its picture and caption. PictureAlign: 0 left edge, 1 left of the
// caption, 2 right edge, 3 right of the caption, 4 centre, 5 top edge, 6 above the caption,
// 7 bottom edge, 8 below the caption (others put both at the top left). CaptionAlign: 0 left,
// 1 centre, 2 right.
struct PushButtonLayout {
    struct Input {
        int width = 0;       // client width W
        int height = 0;      // client height H
        int textWidth = 0;   // caption width, ampersands included
        int textHeight = 0;  // caption height
        int pictureSide = 0; // P: the picture's side, 0 without a picture
        bool hasPicture = false;
        int pictureAlign = 1;
        int captionAlign = 1;
        bool hasAccessKey = false;
        int style = 0;
        bool pressed = false;
    };

    QPoint picture;
    QRect captionBox;                 // where the caption is drawn
    std::optional<QRect> captionRect; // the caption outline the focus of style 9 uses

    static PushButtonLayout compute(const Input& in);
    // Half of a value, truncated toward zero (half(-5) is -2).
    static int half(int v) { return v / 2; }
    // The picture's side: its height in pixels, at most 48.
    static int pictureSide(int pictureHeightPixels);

    // The access key of a caption: the character after the first single "&", lower case. One
    // doubled "&&" before it is skipped as a literal ampersand; a second doubled pair, or an
    // "&" at the end, gives no key.
    static std::optional<QChar> accessKey(const QString& caption);
};

} // namespace korvane
