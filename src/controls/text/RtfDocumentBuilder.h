#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

class QTextDocument;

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
    // Gives the paragraphs their alignments once the whole text is in, and ends the edit: the
    // document is laid out once, after all of it.
    void finish(const std::vector<RtfAlignedBlocks>& alignments, qsizetype textSize);

  private:
    int mostUsedFormat(const std::vector<RtfTextRun>& runs);

    QTextCursor m_cursor;
    std::vector<QTextCharFormat> m_formats;
    std::vector<int> m_uses; // a counter per format, all zero between batches
    bool m_started = false;
    Qt::Alignment m_opening;
};

} // namespace korvane
