#pragma once

#include <QStringView>
#include <QTextOption>

class QTextDocument;
class QTextEdit;

namespace korvane {

// How a box of text wraps its lines. Lines wrap at word boundaries, and a word longer than a
// line at the line's end. Qt measures such a word again for each line it fills, a time that grows
// with the square of the word's length: one word of 32,767 characters took seconds, one of a
// million characters minutes. A text with a word longer than kLongestWrappedWord characters
// wraps anywhere, which fills each line as full; only its words of usual length may break too.
//
// A change of wrap lays out again what a document holds, so the wrap is chosen before the text
// is laid out: while the document is empty, or inside the edit that fills it.
class LongWordWrap {
  public:
    static constexpr qsizetype kLongestWrappedWord = 1024;

    // The wrap of a text.
    static QTextOption::WrapMode of(QStringView text);
    // The wrap of a document's text, paragraph by paragraph: a paragraph's end ends a word.
    static QTextOption::WrapMode of(const QTextDocument& document);
    // Gives the document the wrap given; nothing is laid out again when it has it already.
    static void set(QTextDocument& document, QTextOption::WrapMode wrap);
    // Gives the editor a plain text in the wrap the text needs. When the wrap changes, the text
    // held goes first, so that a long word it holds is not laid out again word by word.
    static void setPlainText(QTextEdit& editor, const QString& text);
};

} // namespace korvane
