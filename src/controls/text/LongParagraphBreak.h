#pragma once

#include <QChar>
#include <QString>

namespace korvane {

// Where a paragraph of a document too long to lay out whole ends. Qt lays a paragraph out whole
// whenever any of it shows, and the time and memory that takes grow faster than its length: one
// paragraph of 8 MB took seconds, one of 32 MB minutes and gigabytes. No real paragraph holds
// kLongestParagraph characters; one that reaches it ends after its next white space, or after
// LongWordWrap::kLongestWrappedWord more characters without one (such a text wraps anywhere), so
// that no paragraph holds more than kLongestParagraph + LongWordWrap::kLongestWrappedWord, or one
// more where the end would split a character of two halves. Each end adds a paragraph mark where
// the line would wrap: no character of the text is lost, and a document of usual paragraphs is
// left as it is.
class LongParagraphBreak {
  public:
    static constexpr qsizetype kLongestParagraph = 64 * 1024;

    // Characters a document takes as paragraph marks: line ends and the marks of frames.
    static bool isParagraphMark(QChar c) {
        return c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r' || c == QChar(0xFDD0) ||
               c == QChar(0xFDD1);
    }

    // Takes the next character of a text; true when a paragraph mark goes after it.
    bool after(QChar c);
    // A paragraph starts that no character shows, as a table's cell does.
    void restart() { m_length = 0; }

    // A plain text with a paragraph mark after each character where a paragraph ends; the text
    // itself when it has no paragraph that long.
    static QString broken(const QString& text);

  private:
    qsizetype m_length = 0;
};

} // namespace korvane
