#pragma once

#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFormat>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

class QTextDocument;
class QTextTable;

namespace korvane {

// A stretch of a document's text in one character format. Positions are the document's.
struct RtfTextRun {
    qsizetype start;
    qsizetype length;
    int format; // index into the formats handed over so far
};

// Consecutive paragraphs in one alignment, from the paragraph that starts at a text position.
struct RtfAlignedBlocks {
    int firstBlock;
    qsizetype start;
    Qt::Alignment alignment;
};

// A table row as the document defines it: the right edges of its cells and its left edge (in
// twips from the margin), the space inside each cell, and whether its cells have borders.
struct RtfRowDefinition {
    std::vector<int> cellEdges;
    int left = 0;
    int halfGap = 0;
    bool borders = false;
};

// What follows the text of a batch in the document's structure.
enum class RtfTableStep {
    None,
    RowStart, // a table row begins (the first starts a table): the text after it is its first
              // cell's
    CellEnd,  // the text before it ends a cell; the text after it is the next cell's
    RowEnd,   // the row's cells are all read
    TableEnd, // the text after it follows the table
};

// The next stretch of a document read: its text, paragraph marks included, the runs that cover
// it, and the character formats that its runs are the first to use.
struct RtfTextBatch {
    QString text;
    std::vector<RtfTextRun> runs;
    std::vector<QTextCharFormat> newFormats;
    // The alignment of the document's first paragraph as far as it was known when the batch was
    // made; the builder gives it to every paragraph it makes, and mends it at the end if a later
    // control word changed it.
    Qt::Alignment opening;
    // Pictures the runs show, by the names their image formats give.
    std::vector<std::pair<QString, QImage>> images;
    RtfTableStep step = RtfTableStep::None;
    RtfRowDefinition row; // for RowStart
};

// Hands the batches from the reader to the builder. The reader of a long document runs on a
// thread of its own, so the queue is the only place both touch while they run.
class RtfBatchQueue {
  public:
    void put(RtfTextBatch batch);
    // No more batches come; a reader always ends with it, so the builder never waits forever.
    void finish();
    // The next batch, waiting for it if need be; nothing once the reader has finished and every
    // batch was taken. What the reader wrote before finishing is visible after the empty answer.
    std::optional<RtfTextBatch> take();

  private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<RtfTextBatch> m_batches;
    bool m_finished = false;
};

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
