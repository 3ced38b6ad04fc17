#pragma once

#include <QtGlobal>

class QTextDocument;

namespace korvane {

// How tall a document a view lays out. Qt keeps layout positions in fixed-point numbers that
// overflow past about 33.5 million pixels, and the layout of a document that reaches them never
// ends: the page stops answering (16 MB of text in lines, in a view 80 pixels wide). No real
// document comes near; a hostile one is ended at the first paragraph that may reach
// kMaxPixels, half the limit. Qt tells a document's height only once all of it is laid out, so
// the height is reckoned beforehand, from above: each paragraph takes the lines its characters
// fill at their fonts' widest character, at the line height of its tallest font, with its
// margins and the pictures it holds.
class DocumentHeightBound {
  public:
    static constexpr qreal kMaxPixels = 16'000'000;

    // Ends the document where it may grow taller than kMaxPixels in lines `textWidth` pixels
    // wide; true when it ended it.
    static bool apply(QTextDocument& document, qreal textWidth);
    // The height reckoned for the document, from above.
    static qreal reckoned(const QTextDocument& document, qreal textWidth);
};

} // namespace korvane
