#pragma once

#include "toolkit/Twips.h"

#include <QString>

namespace korvane {

// How much of a text a window or a control can show. A page may hold texts of tens of megabytes
// (a caption, a tooltip, a variable's value); laying one out whole takes gigabytes and many
// seconds, and a window title of that size is more than the display server accepts in one
// request, which ends the program. So every text handed to the window system (a window's title,
// a message box, the notification-area tip, the drawn title bar, a tooltip) and every text a
// control lays out is first cut to what can be seen of it. Only what is shown is cut: the text
// itself stays whole where scripts read it back.
//
// The bounds rest on two facts: no window or control is wider or higher than Twips::kMaxSide
// pixels, and every character takes at least a pixel across and every line at least
// kMinLinePixels down.
class ShownText {
  public:
    // The characters a line can show.
    static constexpr qsizetype kMaxLineChars = Twips::kMaxSide;
    // The lowest line of text anything shows: a 6-point font.
    static constexpr int kMinLinePixels = 8;
    // The lines a screen can show.
    static constexpr qsizetype kMaxScreenLines = Twips::kMaxSide / kMinLinePixels;

    // A one-line text of the window system (a window's title, the drawn title bar): at most
    // kMaxLineChars characters.
    static QString line(const QString& text);
    // What a window shows at most of an unwrapped text: a screenful, kMaxScreenLines lines of at
    // most kMaxLineChars characters (a tooltip, the prompt of a message box).
    static QString screenful(const QString& text);
    // What an area of the size given in pixels shows of a text wrapped at its width, in lines
    // `linePixels` high: as many lines as fit and a part of one more, of at most a character a
    // pixel. A word wider than the area shows only its start, as it does whole.
    static QString inArea(const QString& text, int widthPixels, int heightPixels, int linePixels);

    // At most `maxChars` characters of the text, never half of a surrogate pair.
    static QString characters(const QString& text, qsizetype maxChars);
    // The text up to its `maxLines`-th line break (which is left out), and of at most `maxChars`
    // characters: what is shown of a text that wraps.
    static QString leading(const QString& text, qsizetype maxLines, qsizetype maxChars);
    // The first `maxLines` lines of the text, each cut to `maxLineChars` characters: what is
    // shown of a text whose lines never wrap.
    static QString lines(const QString& text, qsizetype maxLines, qsizetype maxLineChars);
};

} // namespace korvane
