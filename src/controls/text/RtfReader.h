#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace korvane {

// Reads rich text (groups, control words, the font and colour tables, bold, italic, underline,
// strike-through, colours, font sizes, paragraph alignment, "\ansicpg" and font character sets
// as code pages, "\'hh" bytes and "\uN" characters) into a text document. A text without the
// rich-text signature is shown as plain text in the system code page.
//
// The input comes from outside: it is read in one linear pass that always advances, so no input
// can make it hang; groups nested deeper than kMaxDepth are read as text-less groups, the tables
// and names have fixed limits, and inputs above kMaxInputBytes are refused.
//
// A long document is read on a second thread while the calling thread builds it; the document
// itself is only ever touched by the calling thread.
class RtfReader {
  public:
    static constexpr qsizetype kMaxInputBytes = 32 * 1024 * 1024;
    static constexpr int kMaxDepth = 256;
    static constexpr int kMaxTableEntries = 4096;

    // Fills the document (cleared first), in the wrap its words need (LongWordWrap), chosen before
    // the document is laid out; false, with the document empty, for input above the size limit.
    static bool read(const QByteArray& input, QTextDocument& document);
    // Whether the bytes begin with the rich-text signature "{\rtf".
    static bool isRichText(const QByteArray& input);
};

} // namespace korvane
