/*
 * Gathers text into runs of one format while counting paragraphs and noting where their alignment
 * changes. Text is appended first and gets its format afterwards, when endRun closes everything
 * since m_runStart. Handing over empties the text and runs, while positions, paragraph counts and
 * alignments carry on through the document.
 */
#include "controls/text/RtfTextRuns.h"

#include <QLatin1StringView>

#include <utility>

namespace korvane {

void RtfTextRuns::append(QStringView text) {
    for (QChar c : text) {
        const qsizetype at = end();
        // After a carriage return written at 10, a line feed arrives with the end at 11 and is
        // dropped. A return from an earlier run does not match, so the line feed then makes its
        // own mark.
        if (c == u'\n' && m_returnAt == at - 1 && m_returnAt >= m_runStart) {
            m_returnAt = -1;
            continue;
        }
        if (LongParagraphBreak::isParagraphMark(c)) {
            m_returnAt = c == u'\r' ? at : -1;
            c = QChar::ParagraphSeparator;
        }
        appendCharacter(c);
    }
}

void RtfTextRuns::appendCharacter(QChar c) {
    m_text += c;
    if (c == QChar::ParagraphSeparator) {
        ++m_blocks;
        m_lastBlockStart = end();
    }
    if (m_paragraph.after(c)) appendCharacter(QChar::ParagraphSeparator);
}

void RtfTextRuns::appendAscii(const char* data, qsizetype size) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (!m_paragraph.after(QLatin1Char(data[i]))) continue;
        // The character that fills the paragraph goes in before the mark: if that is index 3, four
        // characters are copied and copying resumes at 4.
        m_text.append(QLatin1StringView(data + from, i + 1 - from));
        appendCharacter(QChar::ParagraphSeparator);
        from = i + 1;
    }
    m_text.append(QLatin1StringView(data + from, size - from));
}

void RtfTextRuns::align(Qt::Alignment alignment) {
    // A later run that begins in the same paragraph replaces its alignment, so the last one wins;
    // if that equals the entry before, none is added.
    if (!m_alignments.empty() && m_alignments.back().firstBlock == m_runBlock) {
        m_alignments.pop_back();
    }
    if (m_alignments.empty() || m_alignments.back().alignment != alignment)
        m_alignments.push_back(RtfAlignedBlocks{m_runBlock, m_runBlockStart, alignment});
    m_runBlock = m_blocks;
    m_runBlockStart = m_lastBlockStart;
}

void RtfTextRuns::endRun(int format, Qt::Alignment alignment) {
    const qsizetype at = end();
    align(alignment);
    if (!m_runs.empty() && m_runs.back().format == format)
        m_runs.back().length += at - m_runStart;
    else
        m_runs.push_back(RtfTextRun{m_runStart, at - m_runStart, format});
    m_runStart = at;
}

// An open run must be ended first, since the object's run starts at m_runStart with length 1.
void RtfTextRuns::appendObject(int format, Qt::Alignment alignment) {
    append(QStringView(u"\uFFFC"));
    align(alignment);
    m_runs.push_back(RtfTextRun{m_runStart, 1, format});
    m_runStart = end();
}

void RtfTextRuns::startParagraph() {
    ++m_blocks;
    m_paragraph.restart();
    m_lastBlockStart = end();
    m_runBlock = m_blocks;
    m_runBlockStart = m_lastBlockStart;
}

void RtfTextRuns::handOver(RtfTextBatch& batch) {
    batch.text = std::move(m_text);
    m_text = QString();
    // With the text now empty, end() is m_base, so positions continue where the last run ended.
    m_base = m_runStart;
    batch.runs = std::move(m_runs);
    m_runs.clear();
}

} // namespace korvane
