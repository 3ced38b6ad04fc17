#pragma once

#include "controls/text/LongParagraphBreak.h"
#include "controls/text/RtfTextBatch.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace korvane {

// The text of a rich-text document as it is read: the text since the last hand-over in runs of
// one character format, the paragraphs it makes, and their alignments. Positions are the
// document's, counted from the start of the whole text.
class RtfTextRuns {
  public:
    // Appends text; each character the document would take as a paragraph mark is written as
    // one, so that the text held here is the document's text and its paragraphs are counted. A
    // line end of a carriage return and a line feed within one run is one mark. A paragraph too
    // long to lay out whole gets marks of its own.
    void append(QStringView text);
    // Appends characters below 0x80 that hold no line end.
    void appendAscii(const char* data, qsizetype size);

    // Where the text read so far ends in the document.
    qsizetype end() const { return m_base + m_text.size(); }
    // Whether text was read since the last run ended.
    bool runOpen() const { return end() != m_runStart; }
    // How much text is held until the next hand-over.
    qsizetype held() const { return m_text.size(); }
    bool hasRuns() const { return !m_runs.empty(); }

    // Ends the run of text read since the last one in a format, in the alignment of the
    // paragraph it began in.
    void endRun(int format, Qt::Alignment alignment);
    // Appends one object character in a format of its own, as its own run.
    void appendObject(int format, Qt::Alignment alignment);
    // A paragraph starts that no mark in the text shows: a table's cell, or the text after a
    // table.
    void startParagraph();

    // Moves the runs ended so far, with their text, into a batch. The text held here is all in
    // those runs once a run has just ended, so it moves over whole.
    void handOver(RtfTextBatch& batch);
    // The alignment of the document's first paragraph as far as it is known: the given one of
    // the paragraph at hand while no run has ended.
    Qt::Alignment opening(Qt::Alignment atHand) const {
        return m_alignments.empty() ? atHand : m_alignments.front().alignment;
    }
    // The paragraphs' alignments, once the text has been read.
    const std::vector<RtfAlignedBlocks>& alignments() const { return m_alignments; }

  private:
    // Appends a character that is no line end; a paragraph mark counts a paragraph.
    void appendCharacter(QChar c);
    // A run takes the alignment in force for the paragraph it begins in and the paragraphs it
    // starts.
    void align(Qt::Alignment alignment);

    QString m_text;                 // the text read since the last hand-over
    qsizetype m_base = 0;           // where m_text starts in the document
    std::vector<RtfTextRun> m_runs; // the runs ended since the last hand-over
    qsizetype m_runStart = 0;
    qsizetype m_returnAt = -1; // where the last carriage return was made a paragraph mark
    std::vector<RtfAlignedBlocks> m_alignments;
    int m_blocks = 0;
    LongParagraphBreak m_paragraph; // the length of the paragraph at hand
    qsizetype m_lastBlockStart = 0;
    int m_runBlock = 0;
    qsizetype m_runBlockStart = 0;
};

} // namespace korvane
