/*
 * Walks the input once: braces push and pop group states, a backslash leads to a control symbol or
 * word, and other bytes are plain runs. Text bytes may wait in m_bytes until flushBytes() decodes
 * them into m_text; flushText() then ends the run in the current state's format, and handOver()
 * queues the ended runs as a batch. Both flushes read state() as it stands, so they must run,
 * bytes first, before a change of font, format or group takes effect. A table step travels in the
 * batch of the text before it, which keeps the two in order.
 */
#include "controls/text/RtfParser.h"

#include "controls/text/RtfDestinationWords.h"
#include "controls/text/RtfFormattingWords.h"
#include "controls/text/RtfWordTable.h"

#include <QtGlobal>

#include <optional>
#include <utility>

namespace korvane {

void RtfParser::run() {
    m_states.reserve(64);
    // This base state is never popped, since closeGroup() stops at one, so state() has an element
    // to return even when braces do not balance.
    m_states.push_back(RtfGroupState{});
    while (!m_scan.atEnd()) {
        const char c = m_scan.peek();
        if (c == '{') {
            m_scan.skip();
            openGroup();
        } else if (c == '}') {
            m_scan.skip();
            closeGroup();
        } else if (c == '\\') {
            m_scan.skip();
            controlSymbolOrWord();
        } else if (c == '\r' || c == '\n') {
            m_scan.skip();
        } else {
            plainRun(m_scan.plainRun());
        }
    }
    flushBytes();
    flushText();
    handOver();
}

bool RtfParser::ignoring() const {
    const Destination d = m_states.back().destination;
    return m_overflowDepth > 0 || d == Destination::Skip || d == Destination::Object;
}

bool RtfParser::hidingText() const {
    const RtfGroupState& s = m_states.back();
    return s.hidden && s.destination == Destination::Text;
}

void RtfParser::openGroup() {
    flushBytes();
    if (m_overflowDepth > 0 || int(m_states.size()) > kDepth) {
        // Groups beyond the depth limit are counted, and their content read as nothing.
        ++m_overflowDepth;
        return;
    }
    // The copy carries the destination along, so a group inside a skipped one or a picture is read
    // the same way until a word changes it.
    m_states.push_back(m_states.back());
    m_pendingDestination = true;
}

void RtfParser::closeGroup() {
    // Waiting bytes are decoded with the inner group's font, so this comes before its state is
    // popped.
    flushBytes();
    m_pendingDestination = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_states.size() <= 1) return; // an unbalanced closing brace is passed over
    const RtfGroupState& closing = m_states.back();
    const RtfGroupState& outer = m_states[m_states.size() - 2];
    if (closing.destination == Destination::FontTable) finishFontEntry();
    // Groups nested in a picture inherit its destination, so the picture is finished only on
    // leaving the outermost of them.
    if (closing.destination == Destination::Picture && outer.destination != Destination::Picture)
        finishPicture();
    // The run goes on across a brace between text groups that changes neither format nor
    // alignment; otherwise it ends here, while state() is still the closing group's.
    if (outer.destination != Destination::Text || closing.destination != Destination::Text ||
        !RtfCharacterFormats::sameFormat(closing, outer) || closing.alignment != outer.alignment)
        flushText();
    const bool fontChanges = closing.font != outer.font;
    m_states.pop_back();
    if (fontChanges) m_decoder.forgetCodePage();
}

void RtfParser::controlSymbolOrWord() {
    if (m_scan.atEnd()) return;
    if (!m_scan.atWord()) {
        controlSymbol(m_scan.next());
        return;
    }
    const RtfScanner::ControlWord word = m_scan.controlWord();
    controlWord(RtfWordTable::find(word.name), word.hasParameter, word.parameter);
    m_pendingDestination = false;
}

void RtfParser::controlSymbol(char c) {
    switch (c) {
    case '\'': {
        const int value = m_scan.hexByte();
        if (value < 0) return;
        if (consumeSkip()) return;
        if (ignoring()) return;
        if (state().destination == Destination::Picture) {
            m_pictures.append(char(value));
            return;
        }
        if (hidingText()) return;
        if (state().destination == Destination::Text) textArrives();
        m_bytes.append(char(value));
        return;
    }
    case '*':
        // The mark counts only before the group's first control word. A destination word after it
        // can still replace Skip, as ShapePicture does with the outer destination.
        if (m_pendingDestination) state().destination = Destination::Skip;
        return;
    case '~':
        addText(QChar(0x00A0));
        return;
    case '_':
        addText(QChar(0x2011));
        return;
    case '-':
        return;
    case '\\':
    case '{':
    case '}':
        plainByte(c);
        return;
    case '\r':
    case '\n':
        addParagraph();
        return;
    default:
        return;
    }
}

bool RtfParser::consumeSkip() {
    if (m_skip <= 0) return false;
    --m_skip;
    return true;
}

void RtfParser::controlWord(RtfWord w, bool hasParameter, int p) {
    RtfGroupState& s = state();
    if (w == RtfWord::Unicode) {
        flushBytes();
        // A negative parameter is a 16-bit value written as signed: -3913 + 65536 gives 61623.
        const int code = p < 0 ? p + 65536 : p;
        if (!ignoring() && hasParameter && code >= 0 && code <= 0xFFFF) {
            // The two characters a document uses to mark frames are not text: they would
            // break the paragraph structure, so they read as the replacement character.
            const char16_t unit = code == 0xFDD0 || code == 0xFDD1 ? 0xFFFD : char16_t(code);
            addText(QChar(unit));
        }
        m_skip = s.skipAfterUnicode;
        return;
    }
    m_skip = 0;
    switch (w) {
    case RtfWord::UnicodeSkip:
        s.skipAfterUnicode = qBound(0, p, 16);
        return;
    case RtfWord::AnsiCodePage:
        if (hasParameter) m_decoder.setDocumentCodePage(p);
        return;
    case RtfWord::Red:
    case RtfWord::Green:
    case RtfWord::Blue:
        if (s.destination == Destination::ColourTable) m_colours.set(w, p);
        return;
    case RtfWord::Charset:
        if (s.destination == Destination::FontTable && m_fonts.setCharset(p))
            m_decoder.forgetCodePage();
        return;
    case RtfWord::Font:
        if (s.destination == Destination::FontTable) {
            finishFontEntry();
            m_fonts.start(p);
        } else {
            // The text read so far belongs to the old font, for its code page as well as its
            // format, so it is flushed before s.font changes.
            flushBytes();
            flushText();
            s.font = p;
        }
        m_decoder.forgetCodePage();
        return;
    case RtfWord::Binary:
        binaryData(p);
        return;
    case RtfWord::FontTable:
    case RtfWord::ColourTable:
    case RtfWord::SkippedDestination:
    case RtfWord::ShapePicture:
    case RtfWord::Object:
    case RtfWord::ObjectResult:
    case RtfWord::Picture:
        destinationWord(w);
        return;
    default:
        if (s.destination == Destination::Text)
            textWord(w, hasParameter, p);
        else if (s.destination == Destination::Picture)
            m_pictures.word(w, p);
        return;
    }
}

void RtfParser::destinationWord(RtfWord w) {
    RtfGroupState& s = state();
    const Destination outer =
        m_states.size() >= 2 ? m_states[m_states.size() - 2].destination : s.destination;
    const std::optional<Destination> destination =
        RtfDestinationWords::of(w, s.destination, outer, ignoring() || hidingText());
    if (!destination) return;
    s.destination = *destination;
    if (w == RtfWord::ColourTable) m_colours.start();
    if (w == RtfWord::Picture && *destination == Destination::Picture) m_pictures.start();
}

void RtfParser::textWord(RtfWord w, bool hasParameter, int p) {
    // The table reader has first claim on a word. Its two steps are taken in order, and a step of
    // None passes through tableStep() without effect.
    if (const auto steps = m_tables.word(w, p, state().inTable)) {
        tableStep(steps->first);
        tableStep(steps->second);
        return;
    }
    if (const auto change = RtfFormattingWords::change(w, hasParameter, p, state())) {
        // flushText() looks the format up from state(), so the old run must end before the new
        // state goes in.
        if (change->endsRun) {
            flushBytes();
            flushText();
        }
        state() = change->state;
        if (w == RtfWord::Plain) m_decoder.forgetCodePage();
        return;
    }
    switch (w) {
    case RtfWord::Paragraph:
    case RtfWord::NestedRowEnd:
        addParagraph();
        return;
    case RtfWord::Line:
        addText(QChar(QChar::LineSeparator));
        return;
    case RtfWord::Tab:
        addText(QChar(u'\t'));
        return;
    case RtfWord::NestedCellEnd:
        // Tables inside tables are shown flat: their cells are set apart by tabs, their rows
        // are paragraphs.
        addMark(QChar(u'\t'));
        return;
    default:
        return;
    }
}

// Binary data of the given length follows the control word: a picture's data, or bytes passed
// over anywhere else.
void RtfParser::binaryData(int length) {
    // The bytes are taken from the input even where they are unwanted; left there, a brace or
    // backslash among them would be read as markup.
    const std::string_view bytes = m_scan.take(length);
    if (state().destination == Destination::Picture && !ignoring()) m_pictures.append(bytes);
}

// A run of bytes up to the next group mark, control word or line end. In the document's text the
// run is taken whole: bytes below 0x80 of a code page that keeps ASCII go straight into the text,
// the rest waits to be decoded with the bytes around it.
void RtfParser::plainRun(std::string_view run) {
    size_t i = 0;
    while (i < run.size() && m_skip > 0)
        plainByte(run[i++]);
    if (hidingText()) return;
    if (i < run.size() && m_overflowDepth == 0 && state().destination == Destination::Text)
        textArrives();
    if (m_overflowDepth > 0 || state().destination != Destination::Text) {
        while (i < run.size())
            plainByte(run[i++]);
        return;
    }
    // The direct path needs m_bytes empty, or new text would overtake the bytes still waiting. It
    // stops at the first byte of 0x80 or more, because in a double-byte code page the byte after
    // that may be the second half of a character even when it is below 0x80.
    if (m_bytes.isEmpty() && m_decoder.keepsAscii(m_fonts, state().font)) {
        const size_t start = i;
        while (i < run.size() && uchar(run[i]) < 0x80)
            ++i;
        m_text.appendAscii(run.data() + start, qsizetype(i - start));
    }
    m_bytes.append(run.data() + i, qsizetype(run.size() - i));
}

void RtfParser::plainByte(char c) {
    if (consumeSkip()) return;
    const Destination d = state().destination;
    if (m_overflowDepth > 0) return;
    if (d == Destination::ColourTable) {
        if (c == ';' && m_colours.endEntry()) m_formats.forget();
        return;
    }
    if (d == Destination::Picture) {
        m_pictures.digit(c);
        return;
    }
    if (d == Destination::FontTable) {
        if (c == ';')
            finishFontEntry();
        else if (m_bytes.size() < 256)
            m_bytes.append(c);
        return;
    }
    if (d != Destination::Text || hidingText()) return;
    m_bytes.append(c);
}

// A font's name is the text of its entry, in the document's code page.
void RtfParser::finishFontEntry() {
    if (m_fonts.wantsName() && !m_bytes.isEmpty()) {
        m_fonts.setName(m_decoder.decode(m_bytes, m_decoder.documentCodePage()).trimmed());
        m_formats.forget();
    }
    // Cleared even when no name was set, so that leftover bytes do not run into the next entry's
    // name.
    m_bytes.resize(0);
}

// A picture ends with its group: it joins the text as one object character in an image format of
// its own, unless the document has shown its share of pictures already.
void RtfParser::finishPicture() {
    std::optional<RtfPicture::Decoded> decoded = m_pictures.finish();
    if (!decoded) return;
    textArrives();
    flushBytes();
    flushText();
    const int format = m_formats.add(m_pictures.show(std::move(*decoded)));
    m_text.appendObject(format, state().alignment);
}

void RtfParser::flushBytes() {
    if (m_bytes.isEmpty()) return;
    if (state().destination == Destination::FontTable) return; // the font name collects
    if (state().destination == Destination::Text && m_overflowDepth == 0)
        m_text.append(m_decoder.decode(m_bytes, m_decoder.codePage(m_fonts, state().font)));
    m_bytes.resize(0);
}

void RtfParser::addText(QChar c) {
    if (hidingText()) return;
    addMark(c);
}

void RtfParser::addMark(QChar c) {
    if (ignoring() || state().destination != Destination::Text) return;
    textArrives();
    flushBytes();
    m_text.append(QStringView(&c, 1));
}

void RtfParser::flushText() {
    if (!m_text.runOpen()) return;
    const int format = m_formats.indexOf(state(), m_colours, m_fonts);
    m_text.endRun(format, state().alignment);
    // The size is checked only when a run ends, so a batch can exceed the limit: runs of 500 and
    // 400 characters go over together at 900.
    if (m_text.held() >= kBatchText) handOver();
}

// The text held is all in the runs ended so far once a run has just ended, so it moves over
// whole.
void RtfParser::handOver(RtfTableStep step) {
    if (!m_text.hasRuns() && step == RtfTableStep::None) return;
    RtfTextBatch batch;
    batch.step = step;
    if (step == RtfTableStep::RowStart || step == RtfTableStep::RowEnd) batch.row = m_tables.row();
    batch.images = m_pictures.takeImages();
    m_text.handOver(batch);
    // The builder appends these to its own list, so a format has to travel no later than the first
    // batch whose runs use its number.
    batch.newFormats = m_formats.takeNew();
    batch.opening = m_text.opening(state().alignment);
    m_queue.put(std::move(batch));
}

void RtfParser::tableStep(RtfTableStep step) {
    // Leaving early keeps the run open, so text that causes no table step does not split it.
    if (step == RtfTableStep::None) return;
    flushBytes();
    flushText();
    handOver(step);
    m_text.startParagraph();
}

} // namespace korvane
