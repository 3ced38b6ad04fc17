#include "controls/text/RtfReader.h"

#include "controls/text/LongParagraphBreak.h"
#include "controls/text/LongWordWrap.h"
#include "controls/text/RtfBatchQueue.h"
#include "controls/text/RtfDocumentBuilder.h"
#include "controls/text/RtfParser.h"
#include "core/AnsiCodepage.h"

#include <QTextCursor>
#include <QTextDocument>

#include <optional>
#include <system_error>
#include <thread>

namespace korvane {

namespace {

// From this size on, a document is read on a thread of its own while it is built: below it,
// starting the thread would cost more than it saves.
constexpr qsizetype kReadAlongsideBytes = 64 * 1024;

} // namespace

bool RtfReader::isRichText(const QByteArray& input) {
    return input.startsWith("{\\rtf");
}

bool RtfReader::read(const QByteArray& input, QTextDocument& document) {
    document.clear();
    if (input.size() > kMaxInputBytes) return false;
    if (!isRichText(input)) {
        const QString text = LongParagraphBreak::broken(AnsiCodepage::decode(input));
        LongWordWrap::set(document, LongWordWrap::of(text));
        document.setPlainText(text);
        return true;
    }
    // The document is built once; keeping undo steps for every run would only cost time.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    // The document is emptied in the edit that builds it: a view lays a document given whole
    // out as far as it shows and the rest a step at a time, but the parts of any other edit at
    // once, however long.
    QTextCursor whole(&document);
    whole.beginEditBlock();
    document.clear();
    RtfBatchQueue queue;
    RtfParser parser(input, queue);
    RtfDocumentBuilder builder(document);
    {
        // A long document is read on a thread of its own while this one builds what has been
        // read so far: building takes most of the time, and reading alongside it costs none.
        const auto readAll = [&parser, &queue] {
            parser.run();
            queue.finish();
        };
        std::jthread reading;
        if (input.size() >= kReadAlongsideBytes) {
            try {
                reading = std::jthread(readAll);
            } catch (const std::system_error&) {
                // No thread to be had: the document is read here first.
            }
        }
        if (!reading.joinable()) readAll();
        while (const std::optional<RtfTextBatch> batch = queue.take())
            builder.add(*batch);
    }
    builder.finish(parser.alignments(), parser.textSize());
    whole.endEditBlock();
    document.setUndoRedoEnabled(undo);
    return true;
}

} // namespace korvane
