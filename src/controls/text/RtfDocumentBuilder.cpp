#include "controls/text/RtfDocumentBuilder.h"

#include <QTextBlockFormat>
#include <QTextDocument>

#include <utility>

namespace korvane {

void RtfBatchQueue::put(RtfTextBatch batch) {
    {
        const std::lock_guard lock(m_mutex);
        m_batches.push_back(std::move(batch));
    }
    m_ready.notify_one();
}

void RtfBatchQueue::finish() {
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_ready.notify_one();
}

std::optional<RtfTextBatch> RtfBatchQueue::take() {
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_finished || !m_batches.empty(); });
    if (m_batches.empty()) return std::nullopt;
    RtfTextBatch batch = std::move(m_batches.front());
    m_batches.pop_front();
    return batch;
}

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument& document) : m_cursor(&document) {}

void RtfDocumentBuilder::add(const RtfTextBatch& batch) {
    m_formats.insert(m_formats.end(), batch.newFormats.begin(), batch.newFormats.end());
    m_uses.resize(m_formats.size(), 0);
    if (batch.runs.empty()) return;
    if (!m_started) {
        m_started = true;
        m_cursor.beginEditBlock();
        // The paragraphs the text makes start as copies of the first one.
        QTextBlockFormat first;
        first.setAlignment(batch.opening);
        m_cursor.mergeBlockFormat(first);
        m_opening = batch.opening;
    }
    const int common = mostUsedFormat(batch.runs);
    m_cursor.movePosition(QTextCursor::End);
    m_cursor.insertText(batch.text, m_formats[size_t(common)]);
    for (const RtfTextRun& run : batch.runs) {
        if (run.format == common) continue;
        m_cursor.setPosition(int(run.start));
        m_cursor.setPosition(int(run.start + run.length), QTextCursor::KeepAnchor);
        m_cursor.setCharFormat(m_formats[size_t(run.format)]);
    }
}

void RtfDocumentBuilder::finish(const std::vector<RtfAlignedBlocks>& alignments,
                                qsizetype textSize) {
    if (!m_started) return;
    for (size_t i = 0; i < alignments.size(); ++i) {
        if (i == 0 && alignments[0].alignment == m_opening) continue;
        const qsizetype end = i + 1 < alignments.size() ? alignments[i + 1].start - 1 : textSize;
        m_cursor.setPosition(int(alignments[i].start));
        m_cursor.setPosition(int(end), QTextCursor::KeepAnchor);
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
    for (const RtfTextRun& run : runs)
        m_uses[size_t(run.format)] = 0;
    return best;
}

} // namespace korvane
