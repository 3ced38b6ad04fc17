#pragma once

#include "controls/text/RtfTextBatch.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFormat>

#include <vector>

class QTextDocument;
class QTextTable;

namespace korvane {

// Builds a text document from the batches of a reader, in their order.
//
// Every call into the document costs about the same whatever it carries, and each costs more
// the further it reaches into a large document, so each batch's text goes in at the end with one
// call in the character format of most of its runs, and only its other runs are set afterwards,
// while the end of the document is still at hand. The document comes out as if each run had been
// inserted in turn.
class RtfDocumentBuilder {
  public:
    explicit RtfDocumentBuilder(QTextDocument& document);

    void add(const RtfTextBatch& batch);
    // Gives the paragraphs their alignments and the document the wrap its words need once the
    // whole text is in, and ends the edit: the document is laid out once, after all of it.
    void finish(const std::vector<RtfAlignedBlocks>& alignments, qsizetype textSize);

    // Tables are at most this many cells wide; further cells of a row join its last one.
    static constexpr int kMaxColumns = 64;

  private:
    // Where text read at a position of the reader's text stands in the document: the same place
    // until a table adds the characters of its structure.
    struct Shift {
        qsizetype from; // position in the reader's text
        qsizetype by;
    };

    void start(Qt::Alignment opening);
    int mostUsedFormat(const std::vector<RtfTextRun>& runs);
    // Where the next text goes: the end of the document, or the end of the table cell at hand.
    int insertionPoint();
    void takeStep(const RtfTextBatch& batch);
    // The look of a table of the given number of columns from a row's definition.
    static QTextTableFormat tableFormat(const RtfRowDefinition& row, int columns);
    qsizetype documentPosition(qsizetype readerPosition) const;

    QTextDocument& m_document;
    QTextCursor m_cursor;
    QTextTable* m_table = nullptr;
    int m_row = 0;
    int m_column = 0;
    std::vector<Shift> m_shifts;
    std::vector<QTextCharFormat> m_formats;
    std::vector<int> m_uses; // a counter per format, all zero between batches
    bool m_started = false;
    Qt::Alignment m_opening;
};

} // namespace korvane
