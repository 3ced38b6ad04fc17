#pragma once

#include "controls/text/RtfBatchQueue.h"
#include "controls/text/RtfCharacterFormats.h"
#include "controls/text/RtfColourTable.h"
#include "controls/text/RtfFontTable.h"
#include "controls/text/RtfGroupState.h"
#include "controls/text/RtfPictureReader.h"
#include "controls/text/RtfReader.h"
#include "controls/text/RtfScanner.h"
#include "controls/text/RtfTableReader.h"
#include "controls/text/RtfTextBatch.h"
#include "controls/text/RtfTextDecoder.h"
#include "controls/text/RtfTextRuns.h"
#include "controls/text/RtfWord.h"

#include <QByteArray>
#include <QChar>

#include <string_view>
#include <vector>

namespace korvane {

// Reads a rich-text document in one pass and hands its text to a queue in batches as it goes.
// It keeps the groups' states and sends what each piece of the input means to the part that
// reads it: the font and colour tables, the formatting words, the tables, the pictures.
class RtfParser {
  public:
    RtfParser(const QByteArray& input, RtfBatchQueue& queue) : m_scan(input), m_queue(queue) {}

    void run();

    // The paragraphs' alignments and the length of the text, once the input has been read.
    const std::vector<RtfAlignedBlocks>& alignments() const { return m_text.alignments(); }
    qsizetype textSize() const { return m_text.end(); }

  private:
    using Destination = RtfGroupState::Destination;

    RtfGroupState& state() { return m_states.back(); }
    // Whether the group's content is passed over: too deep, not shown, or an object's own data.
    bool ignoring() const;
    // Whether the group's text is hidden: a reader is not shown it, nor given it when copying.
    // Hidden text takes no place in the document, and neither do the pictures and objects in
    // it; the marks that shape paragraphs and tables stay, so that the text around keeps its
    // structure.
    bool hidingText() const;

    void openGroup();
    void closeGroup();
    void controlSymbolOrWord();
    void controlSymbol(char c);
    void controlWord(RtfWord word, bool hasParameter, int parameter);
    void destinationWord(RtfWord word);
    void textWord(RtfWord word, bool hasParameter, int parameter);
    // After "\uN" the next characters stand in for it in readers without Unicode.
    bool consumeSkip();
    void binaryData(int length);
    void plainRun(std::string_view run);
    void plainByte(char c);
    void finishFontEntry();
    void finishPicture();

    // Decodes the bytes collected into the text.
    void flushBytes();
    // A character of the text, unless the text is hidden.
    void addText(QChar c);
    // A character that shapes the text's paragraphs or tables, which hidden text keeps.
    void addMark(QChar c);
    // A paragraph mark joins the text of the run; the paragraphs it starts take the alignment
    // of the paragraph the run began in.
    void addParagraph() { addMark(QChar(QChar::ParagraphSeparator)); }
    // Ends the run of text read since the last one.
    void flushText();
    // Hands the runs ended so far, with their text, to the builder.
    void handOver(RtfTableStep step = RtfTableStep::None);
    // Text arrives where a table may start a row or end.
    void textArrives() { tableStep(m_tables.textArrives(state().inTable)); }
    // Hands the text read so far over with a step of the table after it, if any. The text after
    // a step starts a paragraph of its own (in a cell, or after the table), whose alignment is
    // its own.
    void tableStep(RtfTableStep step);

    static constexpr int kDepth = RtfReader::kMaxDepth;
    // The text of a batch: large enough that handing over costs little, small enough that the
    // builder works near the end of the document.
    static constexpr qsizetype kBatchText = 768;

    RtfScanner m_scan;
    RtfBatchQueue& m_queue;
    std::vector<RtfGroupState> m_states;
    int m_overflowDepth = 0; // groups opened beyond the depth limit
    bool m_pendingDestination = false;
    int m_skip = 0;
    // The bytes of text (or of a font's name) waiting to be decoded together.
    QByteArray m_bytes;
    RtfTextDecoder m_decoder;
    RtfFontTable m_fonts;
    RtfColourTable m_colours;
    RtfCharacterFormats m_formats;
    RtfTextRuns m_text;
    RtfTableReader m_tables;
    RtfPictureReader m_pictures;
};

} // namespace korvane
