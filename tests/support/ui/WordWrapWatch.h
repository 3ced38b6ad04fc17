#pragma once

#include <QObject>
#include <QTextDocument>
#include <QTextOption>

namespace korvane::test {

// Watches a text document for a word of more than `longWord` characters laid out word by word,
// which costs the square of the word's length. A document lays its text out at each change of
// its text, and again at each change of its wrap; so the watch counts the changes of text made
// while the document wrapped at word boundaries and held such a word before or after the change
// (one held before was laid out again word by word when the wrap changed while it was held).
class WordWrapWatch : public QObject {
  public:
    WordWrapWatch(QTextDocument& document, qsizetype longWord)
        : m_longWord(longWord), m_heldLong(holdsLongWord(document)) {
        connect(&document, &QTextDocument::contentsChange, this, [this, &document] {
            const bool holdsLong = holdsLongWord(document);
            if ((m_heldLong || holdsLong) &&
                document.defaultTextOption().wrapMode() != QTextOption::WrapAnywhere)
                ++m_wordByWord;
            m_heldLong = holdsLong;
        });
    }

    int wordByWord() const { return m_wordByWord; }

  private:
    bool holdsLongWord(const QTextDocument& document) const {
        qsizetype run = 0;
        for (const QChar c : document.toPlainText()) {
            run = c.isSpace() ? 0 : run + 1;
            if (run > m_longWord) return true;
        }
        return false;
    }

    qsizetype m_longWord;
    bool m_heldLong;
    int m_wordByWord = 0;
};

} // namespace korvane::test
