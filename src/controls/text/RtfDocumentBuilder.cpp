/*
 * Replays the reader's batches into a QTextDocument through one cursor and inside one edit block.
 * add() takes in a batch's formats and images, puts its text at the insertion point, and only then
 * takes the table step that follows it. A table occupies positions the reader does not count, so
 * add() records how far text has moved, and finish() uses those shifts to find the paragraphs it
 * aligns. Batches must come in reading order, because a run's format number indexes the formats
 * gathered so far, and finish() must come last because it closes the edit block.
 */
#include "controls/text/RtfDocumentBuilder.h"

#include "controls/text/LongWordWrap.h"

#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

#include <utility>

namespace korvane {

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& document)
    : m_document(document), m_cursor(&document) {}

void RtfDocumentBuilder::start(Qt::Alignment opening) {
    if (m_started) return;
    m_started = true;
    m_cursor.beginEditBlock();
    // The paragraphs the text makes start as copies of the first one.
    QTextBlockFormat first;
    first.setAlignment(opening);
    m_cursor.mergeBlockFormat(first);
    m_opening = opening;
}

int RtfDocumentBuilder::insertionPoint() {
    if (m_table != nullptr) {
        // Cell ends may have moved m_column past the last column, so the table grows here: at
        // column 3 of a 2-column table, 3 + 1 - 2 = 2 columns are added.
        if (m_column >= m_table->columns())
            m_table->appendColumns(m_column + 1 - m_table->columns());
        return m_table->cellAt(m_row, m_column).lastCursorPosition().position();
    }
    m_cursor.movePosition(QTextCursor::End);
    return m_cursor.position();
}

void RtfDocumentBuilder::add(const RtfTextBatch& batch) {
    m_formats.insert(m_formats.end(), batch.newFormats.begin(), batch.newFormats.end());
    m_uses.resize(m_formats.size(), 0);
    for (const auto& [name, image] : batch.images)
        m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    if (!batch.runs.empty() || batch.step != RtfTableStep::None) start(batch.opening);
    if (!batch.runs.empty()) {
        const int common = mostUsedFormat(batch.runs);
        const int at = insertionPoint();
        const qsizetype shift = at - batch.runs.front().start;
        // A shift is recorded only where it changes, which keeps the list short and in order of
        // position: text read at 10 that lands at 14 gives {10, 4}, and later batches that also
        // move by 4 add nothing.
        if (shift != (m_shifts.empty() ? 0 : m_shifts.back().by))
            m_shifts.push_back(Shift{batch.runs.front().start, shift});
        m_cursor.setPosition(at);
        m_cursor.insertText(batch.text, m_formats[size_t(common)]);
        for (const RtfTextRun& run : batch.runs) {
            if (run.format == common) continue;
            m_cursor.setPosition(int(run.start + shift));
            m_cursor.setPosition(int(run.start + shift + run.length), QTextCursor::KeepAnchor);
            m_cursor.setCharFormat(m_formats[size_t(run.format)]);
        }
    }
    takeStep(batch);
}

QTextTableFormat RtfDocumentBuilder::tableFormat(const RtfRowDefinition& row, int columns) {
    QTextTableFormat format;
    format.setBorder(row.borders ? 1 : 0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(std::clamp(row.halfGap / 15.0, 2.0, 50.0));
    format.setLeftMargin(std::clamp(row.left / 15.0, 0.0, 2000.0));
    QList<QTextLength> widths;
    double edge = row.left;
    // Each width is the distance from the edge before, starting at the row's left: with left 0 and
    // edges 1500 and 4500 the widths are 100 and 200. An edge that does not advance still gets 4.
    for (const int right : row.cellEdges) {
        widths.append(
            QTextLength(QTextLength::FixedLength, std::clamp((right - edge) / 15.0, 4.0, 2000.0)));
        edge = right;
    }
    // A table keeps one width for each of its columns or none at all: the text engine adds a
    // width for each column it adds, and writes past a shorter list.
    if (!widths.isEmpty()) {
        const QTextLength last = widths.back(); // a copy: resizing moves the list
        widths.resize(columns, last);
        format.setColumnWidthConstraints(widths);
    }
    return format;
}

void RtfDocumentBuilder::takeStep(const RtfTextBatch& batch) {
    switch (batch.step) {
    case RtfTableStep::RowStart: {
        const RtfRowDefinition& row = batch.row;
        const int columns = std::clamp(int(row.cellEdges.size()), 1, kMaxColumns);
        if (m_table == nullptr) {
            m_cursor.movePosition(QTextCursor::End);
            m_table = m_cursor.insertTable(1, columns, tableFormat(row, columns));
            m_row = 0;
        } else {
            m_table->appendRows(1);
            m_row = m_table->rows() - 1;
            if (columns > m_table->columns()) m_table->appendColumns(columns - m_table->columns());
        }
        m_column = 0;
        return;
    }
    case RtfTableStep::CellEnd:
        // The next cell is made only when text comes for it: a row ends with a cell's end.
        if (m_table != nullptr && m_column < kMaxColumns - 1) ++m_column;
        return;
    case RtfTableStep::RowEnd:
        // A row defined only after its cells gives the table its look once it is read.
        if (m_table != nullptr && !batch.row.cellEdges.empty() &&
            m_table->format().columnWidthConstraints().isEmpty())
            m_table->setFormat(tableFormat(batch.row, m_table->columns()));
        return;
    case RtfTableStep::TableEnd:
        // The document keeps the table; dropping the pointer sends later text to the document's
        // end and makes the next row start a new table.
        m_table = nullptr;
        return;
    default:
        return;
    }
}

qsizetype RtfDocumentBuilder::documentPosition(qsizetype readerPosition) const {
    // Finds the first shift that starts beyond the position, so the one before it applies: with
    // {10, 4} and {20, 9}, 5 stays 5, 15 becomes 19 and 20 becomes 29.
    const auto after =
        std::upper_bound(m_shifts.begin(), m_shifts.end(), readerPosition,
                         [](qsizetype p, const Shift& shift) { return p < shift.from; });
    return after == m_shifts.begin() ? readerPosition : readerPosition + (after - 1)->by;
}

void RtfDocumentBuilder::finish(const std::vector<RtfAlignedBlocks>& alignments,
                                qsizetype textSize) {
    // The wrap is chosen before the document is laid out, at the end of the edit.
    LongWordWrap::set(m_document, LongWordWrap::of(m_document));
    if (!m_started) return;
    for (size_t i = 0; i < alignments.size(); ++i) {
        if (i == 0 && alignments[0].alignment == m_opening) continue;
        // A range stops one short of the next one's start, since a selection that reached it would
        // align the next paragraph too: starts 0 and 12 select 0 to 11.
        const qsizetype end = i + 1 < alignments.size() ? alignments[i + 1].start - 1 : textSize;
        m_cursor.setPosition(int(documentPosition(alignments[i].start)));
        m_cursor.setPosition(
            int(std::min<qsizetype>(documentPosition(end), m_document.characterCount() - 1)),
            QTextCursor::KeepAnchor);
        QTextBlockFormat block;
        block.setAlignment(alignments[i].alignment);
        m_cursor.mergeBlockFormat(block);
    }
    m_cursor.endEditBlock();
}

int RtfDocumentBuilder::mostUsedFormat(const std::vector<RtfTextRun>& runs) {
    int best = runs.front().format;
    for (const RtfTextRun& run : runs)
        if (++m_uses[size_t(run.format)] > m_uses[size_t(best)]) best = run.format;
    // Only the counters this batch touched are cleared, so the cost follows its runs and not the
    // number of formats in the document.
    for (const RtfTextRun& run : runs)
        m_uses[size_t(run.format)] = 0;
    return best;
}

} // namespace korvane
