#include "controls/text/RtfReader.h"

#include "controls/text/LongParagraphBreak.h"
#include "controls/text/LongWordWrap.h"
#include "controls/text/RtfDocumentBuilder.h"
#include "controls/text/RtfPicture.h"
#include "core/AnsiCodepage.h"

#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvane {

namespace {

// From this size on, a document is read on a thread of its own while it is built: below it,
// starting the thread would cost more than it saves.
constexpr qsizetype kReadAlongsideBytes = 64 * 1024;

// An embedded object's group is not text, except for its result: the picture (or text) that
// shows the object where the document is read without it.
enum class Destination { Text, Skip, FontTable, ColourTable, Picture, Object };

// The character formatting and destination of one group; a group starts as a copy of the
// group around it.
struct GroupState {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0; // colour table index; 0 is the automatic colour
    int background = 0;
    int font = -1;
    int halfPoints = 24;
    int skipAfterUnicode = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool inTable = false; // the paragraph belongs to a table row
};

struct FontEntry {
    int number = 0;
    QString name;
    int codePage = 0;
};

// The code page of a font character set, for the character sets that name one.
int codePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

QByteArray codecName(int codePage) {
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

// The control words the reader acts on; every other word is read and passed over.
enum class Word {
    Other,
    Unicode,
    UnicodeSkip,
    AnsiCodePage,
    FontTable,
    ColourTable,
    Red,
    Green,
    Blue,
    Charset,
    Font,
    SkippedDestination,
    Paragraph,
    Line,
    Tab,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Foreground,
    Background,
    FontSize,
    Plain,
    ParagraphDefaults,
    AlignCentre,
    AlignRight,
    AlignLeft,
    AlignJustify,
    RowDefaults,
    CellEdge,
    CellEnd,
    RowEnd,
    InTable,
    NestedCellEnd,
    NestedRowEnd,
    BorderSide,
    BorderStyle,
    BorderNone,
    RowGap,
    RowLeft,
    Picture,
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
    PngData,
    JpegData,
    BitmapData,
    WmfData,
    EmfData,
    ShapePicture,
    Binary,
    Object,
    ObjectResult,
};

// The letters of a control word of up to eight letters as one number, so that the common short
// words are found by comparing numbers.
constexpr size_t kPackedLetters = 8;

quint64 packed(std::string_view name) {
    quint64 value = 0;
    for (size_t i = 0; i < name.size(); ++i)
        value |= quint64(uchar(name[i])) << (8 * i);
    return value;
}

// Looked up by binary search in tables sorted once: a control word costs a few comparisons
// and no allocation, however many the document holds.
Word wordOf(std::string_view name) {
    using Entry = std::pair<std::string_view, Word>;
    using ShortEntry = std::pair<quint64, Word>;
    static std::vector<ShortEntry> shortTable;
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t = {
            {"u", Word::Unicode},
            {"uc", Word::UnicodeSkip},
            {"ansicpg", Word::AnsiCodePage},
            {"fonttbl", Word::FontTable},
            {"colortbl", Word::ColourTable},
            {"red", Word::Red},
            {"green", Word::Green},
            {"blue", Word::Blue},
            {"fcharset", Word::Charset},
            {"f", Word::Font},
            {"par", Word::Paragraph},
            {"line", Word::Line},
            {"tab", Word::Tab},
            {"b", Word::Bold},
            {"i", Word::Italic},
            {"ul", Word::Underline},
            {"ulnone", Word::UnderlineNone},
            {"strike", Word::Strike},
            {"cf", Word::Foreground},
            {"cb", Word::Background},
            {"highlight", Word::Background},
            {"fs", Word::FontSize},
            {"plain", Word::Plain},
            {"pard", Word::ParagraphDefaults},
            {"qc", Word::AlignCentre},
            {"qr", Word::AlignRight},
            {"ql", Word::AlignLeft},
            {"qj", Word::AlignJustify},
            {"trowd", Word::RowDefaults},
            {"cellx", Word::CellEdge},
            {"cell", Word::CellEnd},
            {"row", Word::RowEnd},
            {"intbl", Word::InTable},
            {"nestcell", Word::NestedCellEnd},
            {"nestrow", Word::NestedRowEnd},
            {"trgaph", Word::RowGap},
            {"trleft", Word::RowLeft},
            {"brdrnone", Word::BorderNone},
            {"pict", Word::Picture},
            {"picw", Word::PictureWidth},
            {"pich", Word::PictureHeight},
            {"picwgoal", Word::PictureGoalWidth},
            {"pichgoal", Word::PictureGoalHeight},
            {"picscalex", Word::PictureScaleX},
            {"picscaley", Word::PictureScaleY},
            {"pngblip", Word::PngData},
            {"jpegblip", Word::JpegData},
            {"dibitmap", Word::BitmapData},
            {"wmetafile", Word::WmfData},
            {"emfblip", Word::EmfData},
            {"shppict", Word::ShapePicture},
            {"bin", Word::Binary},
            {"object", Word::Object},
            {"result", Word::ObjectResult},
        };
        for (const char* side : {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr", "trbrdrt", "trbrdrl",
                                 "trbrdrb", "trbrdrr", "trbrdrh", "trbrdrv"})
            t.emplace_back(side, Word::BorderSide);
        for (const char* style : {"brdrs", "brdrth", "brdrdb", "brdrdot", "brdrdash", "brdrhair",
                                  "brdrsh", "brdrtriple", "brdrdashsm", "brdrinset", "brdroutset"})
            t.emplace_back(style, Word::BorderStyle);
        // Destinations whose content is not document text. A field's instruction is not, but its
        // result is: the text a reader sees (a link's words), in a group of its own.
        for (const char* skipped :
             {"stylesheet",   "info",        "nonshppict", "header",    "footer",
              "headerl",      "headerr",     "headerf",    "footerl",   "footerr",
              "footerf",      "footnote",    "fldinst",    "themedata", "colorschememapping",
              "latentstyles", "datastore",   "xmlnstbl",   "listtable", "listoverridetable",
              "rsidtbl",      "generator",   "filetbl",    "revtbl",    "bkmkstart",
              "bkmkend",      "nonesttables"})
            t.emplace_back(skipped, Word::SkippedDestination);
        std::vector<Entry> longWords;
        for (const auto& [word, meaning] : t) {
            if (word.size() <= kPackedLetters)
                shortTable.emplace_back(packed(word), meaning);
            else
                longWords.emplace_back(word, meaning);
        }
        std::sort(shortTable.begin(), shortTable.end());
        std::sort(longWords.begin(), longWords.end(),
                  [](const Entry& a, const Entry& b) { return a.first < b.first; });
        return longWords;
    }();
    if (name.size() <= kPackedLetters) {
        const quint64 key = packed(name);
        const auto found =
            std::lower_bound(shortTable.begin(), shortTable.end(), key,
                             [](const ShortEntry& entry, quint64 k) { return entry.first < k; });
        return found != shortTable.end() && found->first == key ? found->second : Word::Other;
    }
    const auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const Entry& entry, std::string_view key) { return entry.first < key; });
    return found != table.end() && found->first == name ? found->second : Word::Other;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes that end a run of plain text: group marks, control words and line ends.
bool endsPlainRun(char c) {
    return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n';
}

// The formatting that makes up a character format; runs of equal keys share one format.
struct FormatKey {
    bool bold;
    bool italic;
    bool underline;
    bool strike;
    int foreground;
    int background;
    int font;
    int halfPoints;
    auto operator<=>(const FormatKey&) const = default;
};

FormatKey keyOf(const GroupState& s) {
    return {s.bold,       s.italic,     s.underline, s.strike,
            s.foreground, s.background, s.font,      s.halfPoints};
}

// Reads the input in one pass and hands the text to a queue in batches as it goes.
class Parser {
  public:
    Parser(const QByteArray& input, RtfBatchQueue& queue)
        : m_data(input.constData()), m_size(input.size()), m_queue(queue) {}

    void run() {
        m_states.reserve(64);
        m_states.push_back(GroupState{});
        while (m_pos < m_size) {
            const char c = m_data[m_pos];
            if (c == '{') {
                ++m_pos;
                openGroup();
            } else if (c == '}') {
                ++m_pos;
                closeGroup();
            } else if (c == '\\') {
                ++m_pos;
                controlSymbolOrWord();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else {
                plainRun();
            }
        }
        flushBytes();
        flushText();
        handOver();
    }

    // The paragraphs' alignments and the length of the text, once the input has been read.
    const std::vector<RtfAlignedBlocks>& alignments() const { return m_alignments; }
    qsizetype textSize() const { return textEnd(); }

  private:
    GroupState& state() { return m_states.back(); }

    bool ignoring() const {
        const Destination d = m_states.back().destination;
        return m_overflowDepth > 0 || d == Destination::Skip || d == Destination::Object;
    }

    void openGroup() {
        flushBytes();
        if (m_overflowDepth > 0 || int(m_states.size()) > kDepth) {
            // Groups beyond the depth limit are counted, and their content read as nothing.
            ++m_overflowDepth;
            return;
        }
        m_states.push_back(m_states.back());
        m_pendingDestination = true;
    }

    void closeGroup() {
        flushBytes();
        m_pendingDestination = false;
        if (m_overflowDepth > 0) {
            --m_overflowDepth;
            return;
        }
        if (m_states.size() <= 1) return; // an unbalanced closing brace is passed over
        const GroupState& closing = m_states.back();
        const GroupState& outer = m_states[m_states.size() - 2];
        if (closing.destination == Destination::FontTable) finishFontEntry();
        if (closing.destination == Destination::Picture &&
            outer.destination != Destination::Picture)
            finishPicture();
        if (outer.destination != Destination::Text || closing.destination != Destination::Text ||
            !(keyOf(closing) == keyOf(outer)) || closing.alignment != outer.alignment)
            flushText();
        const bool fontChanges = closing.font != outer.font;
        m_states.pop_back();
        if (fontChanges) m_codePageKnown = false;
    }

    void controlSymbolOrWord() {
        if (m_pos >= m_size) return;
        const char c = m_data[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_size && m_pos - start < 32 && isLetter(m_data[m_pos]))
            ++m_pos;
        const std::string_view word(m_data + start, size_t(m_pos - start));
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        if (m_pos < m_size && m_data[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_size && m_data[m_pos] >= '0' && m_data[m_pos] <= '9') {
            // Parameters are kept within 32 bits; further digits are read and dropped.
            if (digits < 10) parameter = parameter * 10 + (m_data[m_pos] - '0');
            ++digits;
            ++m_pos;
            hasParameter = true;
        }
        if (parameter > 0x7FFFFFFF) parameter = 0x7FFFFFFF;
        if (negative) parameter = -parameter;
        if (m_pos < m_size && m_data[m_pos] == ' ') ++m_pos;
        controlWord(wordOf(word), hasParameter, int(parameter));
        m_pendingDestination = false;
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\'': {
            int value = 0;
            int read = 0;
            while (read < 2 && m_pos < m_size) {
                const char h = m_data[m_pos];
                int v = -1;
                if (h >= '0' && h <= '9')
                    v = h - '0';
                else if (h >= 'a' && h <= 'f')
                    v = h - 'a' + 10;
                else if (h >= 'A' && h <= 'F')
                    v = h - 'A' + 10;
                if (v < 0) break;
                value = value * 16 + v;
                ++m_pos;
                ++read;
            }
            if (read == 0) return;
            if (consumeSkip()) return;
            if (ignoring()) return;
            if (state().destination == Destination::Picture) {
                m_picture.append(char(value));
                return;
            }
            if (state().destination == Destination::Text) textArrives();
            m_bytes.append(char(value));
            return;
        }
        case '*':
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

    // After "\uN" the next characters stand in for it in readers without Unicode.
    bool consumeSkip() {
        if (m_skip <= 0) return false;
        --m_skip;
        return true;
    }

    void controlWord(Word w, bool hasParameter, int p) {
        GroupState& s = state();
        if (w == Word::Unicode) {
            flushBytes();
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
        case Word::UnicodeSkip:
            s.skipAfterUnicode = qBound(0, p, 16);
            return;
        case Word::AnsiCodePage:
            if (hasParameter) setDocumentCodePage(p);
            return;
        case Word::FontTable:
            s.destination = Destination::FontTable;
            return;
        case Word::ColourTable:
            s.destination = Destination::ColourTable;
            m_colourPending = false;
            return;
        case Word::Red:
        case Word::Green:
        case Word::Blue:
            if (s.destination == Destination::ColourTable) {
                const int v = qBound(0, p, 255);
                (w == Word::Red ? m_red : w == Word::Green ? m_green : m_blue) = v;
                m_colourPending = true;
            }
            return;
        case Word::Charset:
            if (s.destination == Destination::FontTable && !m_fonts.empty()) {
                m_fonts.back().codePage = codePageOfCharset(p);
                m_codePageKnown = false;
            }
            return;
        case Word::Font:
            if (s.destination == Destination::FontTable) {
                finishFontEntry();
                if (int(m_fonts.size()) < kMaxTableEntries) {
                    m_fontIndex.emplace(p, m_fonts.size()); // the first entry of a number counts
                    m_fonts.push_back(FontEntry{p, {}, 0});
                }
                m_codePageKnown = false;
            } else {
                flushBytes();
                flushText();
                s.font = p;
                m_codePageKnown = false;
            }
            return;
        case Word::SkippedDestination:
            s.destination = Destination::Skip;
            return;
        case Word::ShapePicture:
            // The group holds the picture itself; only its marker made it look skippable.
            if (m_states.size() >= 2) s.destination = m_states[m_states.size() - 2].destination;
            return;
        case Word::Binary:
            binaryData(p);
            return;
        case Word::Object:
            // The object's own data and class are not text; its result group may be.
            s.destination = s.destination == Destination::Text && !ignoring() ? Destination::Object
                                                                              : Destination::Skip;
            return;
        case Word::ObjectResult:
            if (s.destination == Destination::Object) s.destination = Destination::Text;
            return;
        case Word::Picture:
            if (s.destination == Destination::Text && !ignoring()) {
                s.destination = Destination::Picture;
                m_picture = RtfPicture{};
            } else {
                s.destination = Destination::Skip;
            }
            return;
        default:
            if (s.destination == Destination::Text)
                textControlWord(w, hasParameter, p);
            else if (s.destination == Destination::Picture)
                pictureControlWord(w, p);
            return;
        }
    }

    // Binary data of the given length follows the control word: a picture's data, or bytes
    // passed over anywhere else.
    void binaryData(int length) {
        const qsizetype count = std::min<qsizetype>(std::max(length, 0), m_size - m_pos);
        if (state().destination == Destination::Picture && !ignoring()) {
            for (qsizetype i = 0; i < count; ++i)
                m_picture.append(m_data[m_pos + i]);
        }
        m_pos += count;
    }

    void pictureControlWord(Word w, int p) {
        switch (w) {
        case Word::PictureWidth:
            m_picture.width = p;
            return;
        case Word::PictureHeight:
            m_picture.height = p;
            return;
        case Word::PictureGoalWidth:
            m_picture.goalWidth = p;
            return;
        case Word::PictureGoalHeight:
            m_picture.goalHeight = p;
            return;
        case Word::PictureScaleX:
            m_picture.scaleX = p;
            return;
        case Word::PictureScaleY:
            m_picture.scaleY = p;
            return;
        case Word::PngData:
            m_picture.kind = RtfPicture::Kind::Png;
            return;
        case Word::JpegData:
            m_picture.kind = RtfPicture::Kind::Jpeg;
            return;
        case Word::BitmapData:
            m_picture.kind = RtfPicture::Kind::Bitmap;
            return;
        case Word::WmfData:
            m_picture.kind = RtfPicture::Kind::Wmf;
            return;
        case Word::EmfData:
            m_picture.kind = RtfPicture::Kind::Emf;
            return;
        default:
            return;
        }
    }

    // The hexadecimal digits of a picture's data; anything else between them is passed over.
    void pictureDigit(char c) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return;
        if (m_nibble < 0) {
            m_nibble = v;
        } else {
            m_picture.append(char(m_nibble * 16 + v));
            m_nibble = -1;
        }
    }

    // A picture ends with its group: it joins the text as one object character in an image
    // format of its own, unless the document has shown its share of pictures already.
    void finishPicture() {
        m_nibble = -1;
        RtfPicture picture = std::move(m_picture);
        m_picture = RtfPicture{};
        if (m_pictureCount >= kMaxPictures || m_picturePixels >= kMaxPicturePixels) return;
        RtfPicture::Decoded decoded = picture.decode();
        if (decoded.image.isNull()) return;
        ++m_pictureCount;
        m_picturePixels += int64_t(decoded.image.width()) * decoded.image.height();
        textArrives();
        flushBytes();
        flushText();
        const QString name = QStringLiteral("korvane-rtf-picture:%1").arg(m_pictureCount);
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(decoded.shown.width());
        format.setHeight(decoded.shown.height());
        const int index = int(m_formatList.size());
        m_formatList.push_back(format);
        m_images.emplace_back(name, std::move(decoded.image));
        appendText(QStringView(u"\uFFFC"));
        alignRun();
        m_runs.push_back(RtfTextRun{m_runStart, 1, index});
        m_runStart = textEnd();
        m_lastFormat = -1;
    }

    // Words that shape tables: row definitions, the ends of cells and rows, and the mark of a
    // paragraph inside a table.
    bool tableControlWord(Word w, int p) {
        switch (w) {
        case Word::RowDefaults:
            m_rowDefinition = RtfRowDefinition{};
            m_borderSide = false;
            return true;
        case Word::CellEdge:
            if (int(m_rowDefinition.cellEdges.size()) < RtfDocumentBuilder::kMaxColumns)
                m_rowDefinition.cellEdges.push_back(p);
            m_borderSide = false;
            return true;
        case Word::RowGap:
            m_rowDefinition.halfGap = p;
            return true;
        case Word::RowLeft:
            m_rowDefinition.left = p;
            return true;
        case Word::BorderSide:
            m_borderSide = true;
            return true;
        case Word::BorderStyle:
            if (m_borderSide) m_rowDefinition.borders = true;
            return true;
        case Word::BorderNone:
            return true;
        case Word::InTable:
            state().inTable = true;
            if (!m_inRow) startRow();
            return true;
        case Word::CellEnd:
            if (!m_inRow) startRow();
            tableStep(RtfTableStep::CellEnd);
            return true;
        case Word::RowEnd:
            if (m_inRow) {
                m_inRow = false;
                tableStep(RtfTableStep::RowEnd);
            }
            return true;
        case Word::NestedCellEnd:
            // Tables inside tables are shown flat: their cells are set apart by tabs.
            addText(QChar(u'\t'));
            return true;
        case Word::NestedRowEnd:
            addParagraph();
            return true;
        default:
            return false;
        }
    }

    void startRow() {
        m_inRow = true;
        m_tableOpen = true;
        tableStep(RtfTableStep::RowStart);
    }

    // Text that comes between the rows of a table either starts the next row (inside a table
    // paragraph) or ends the table.
    void textArrives() {
        if (!m_tableOpen || m_inRow) return;
        if (state().inTable) {
            startRow();
        } else {
            m_tableOpen = false;
            tableStep(RtfTableStep::TableEnd);
        }
    }

    // Hands the text read so far over with a step of the table after it. The text after a step
    // starts a paragraph of its own (in a cell, or after the table), whose alignment is its own.
    void tableStep(RtfTableStep step) {
        flushBytes();
        flushText();
        handOver(step);
        ++m_blocks;
        m_paragraph.restart();
        m_lastBlockStart = textEnd();
        m_runBlock = m_blocks;
        m_runBlockStart = m_lastBlockStart;
    }

    void textControlWord(Word w, bool hasParameter, int p) {
        GroupState& s = state();
        const bool on = !hasParameter || p != 0;
        auto setFlag = [&](bool& flag, bool value) {
            if (flag == value) return;
            flushBytes();
            flushText();
            flag = value;
        };
        auto setAlignment = [&](Qt::Alignment alignment) {
            flushBytes();
            flushText();
            s.alignment = alignment;
        };
        if (tableControlWord(w, p)) return;
        switch (w) {
        case Word::Paragraph:
            addParagraph();
            return;
        case Word::Line:
            addText(QChar(QChar::LineSeparator));
            return;
        case Word::Tab:
            addText(QChar(u'\t'));
            return;
        case Word::Bold:
            setFlag(s.bold, on);
            return;
        case Word::Italic:
            setFlag(s.italic, on);
            return;
        case Word::Underline:
            setFlag(s.underline, on);
            return;
        case Word::UnderlineNone:
            setFlag(s.underline, false);
            return;
        case Word::Strike:
            setFlag(s.strike, on);
            return;
        case Word::Foreground:
        case Word::Background:
        case Word::FontSize:
            flushBytes();
            flushText();
            if (w == Word::Foreground)
                s.foreground = p;
            else if (w == Word::FontSize)
                s.halfPoints = p > 0 && p <= 3276 ? p : 24;
            else
                s.background = p;
            return;
        case Word::Plain: {
            flushBytes();
            flushText();
            const GroupState keep = s;
            s = GroupState{};
            s.destination = keep.destination;
            s.skipAfterUnicode = keep.skipAfterUnicode;
            s.alignment = keep.alignment;
            m_codePageKnown = false;
            return;
        }
        case Word::ParagraphDefaults:
            s.inTable = false;
            setAlignment(Qt::AlignLeft);
            return;
        case Word::AlignLeft:
            setAlignment(Qt::AlignLeft);
            return;
        case Word::AlignCentre:
            setAlignment(Qt::AlignHCenter);
            return;
        case Word::AlignRight:
            setAlignment(Qt::AlignRight);
            return;
        case Word::AlignJustify:
            setAlignment(Qt::AlignJustify);
            return;
        default:
            return;
        }
    }

    void setDocumentCodePage(int codePage) {
        if (codePage <= 0 || codePage > 65535) return;
        const QStringDecoder decoder(codecName(codePage).constData());
        if (decoder.isValid()) {
            m_documentCodePage = codePage;
            m_codePageKnown = false;
        }
    }

    // A run of bytes up to the next group mark, control word or line end. In the document's
    // text the run is taken whole: bytes below 0x80 of a code page that keeps ASCII go straight
    // into the text, the rest waits to be decoded with the bytes around it.
    void plainRun() {
        qsizetype end = m_pos + 1;
        while (end < m_size && !endsPlainRun(m_data[end]))
            ++end;
        while (m_pos < end && m_skip > 0)
            plainByte(m_data[m_pos++]);
        if (m_pos < end && m_overflowDepth == 0 && state().destination == Destination::Text)
            textArrives();
        if (m_overflowDepth > 0 || state().destination != Destination::Text) {
            while (m_pos < end)
                plainByte(m_data[m_pos++]);
            return;
        }
        if (m_bytes.isEmpty() && keepsAscii()) {
            const qsizetype start = m_pos;
            while (m_pos < end && uchar(m_data[m_pos]) < 0x80)
                ++m_pos;
            appendAscii(m_data + start, m_pos - start);
        }
        m_bytes.append(m_data + m_pos, end - m_pos);
        m_pos = end;
    }

    void plainByte(char c) {
        if (consumeSkip()) return;
        const Destination d = state().destination;
        if (m_overflowDepth > 0) return;
        if (d == Destination::ColourTable) {
            if (c == ';' && int(m_colours.size()) < kMaxTableEntries) {
                m_colours.push_back(m_colourPending ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colourPending = false;
                forgetFormats();
            }
            return;
        }
        if (d == Destination::Picture) {
            pictureDigit(c);
            return;
        }
        if (d == Destination::FontTable) {
            if (c == ';')
                finishFontEntry();
            else if (m_bytes.size() < 256)
                m_bytes.append(c);
            return;
        }
        if (d != Destination::Text) return;
        m_bytes.append(c);
    }

    void finishFontEntry() {
        if (!m_fonts.empty() && m_fonts.back().name.isEmpty() && !m_bytes.isEmpty()) {
            m_fonts.back().name = decode(m_bytes, m_documentCodePage).trimmed();
            forgetFormats();
        }
        m_bytes.resize(0);
    }

    // The font table entry of a state's font: the first entry of that number.
    const FontEntry* fontOf(const GroupState& s) const {
        const auto found = m_fontIndex.find(s.font);
        return found == m_fontIndex.end() ? nullptr : &m_fonts[found->second];
    }

    // The code page of the text at hand, found again only when the font or the tables change.
    int currentCodePage() {
        if (m_codePageKnown) return m_codePage;
        const FontEntry* font = fontOf(m_states.back());
        m_codePage = font && font->codePage != 0 ? font->codePage : m_documentCodePage;
        m_keepsAscii = keepsAscii(m_codePage);
        m_codePageKnown = true;
        return m_codePage;
    }

    bool keepsAscii() {
        currentCodePage();
        return m_keepsAscii;
    }

    // Whether the code page reads every byte below 0x80 as that ASCII character; answered once
    // for each code page.
    bool keepsAscii(int codePage) {
        for (const auto& [page, keeps] : m_asciiPages)
            if (page == codePage) return keeps;
        QByteArray ascii(0x80, '\0');
        for (int i = 0; i < 0x80; ++i)
            ascii[i] = char(i);
        const bool keeps = decode(ascii, codePage) == QLatin1StringView(ascii);
        if (m_asciiPages.size() < 64) m_asciiPages.emplace_back(codePage, keeps);
        return keeps;
    }

    // One decoder is kept for the code page in use: making one is far dearer than decoding.
    QString decode(const QByteArray& bytes, int codePage) {
        if (codePage == 0) return AnsiCodepage::decode(bytes);
        if (codePage != m_decoderPage) {
            m_decoder =
                QStringDecoder(codecName(codePage).constData(), QStringConverter::Flag::Stateless);
            m_decoderPage = codePage;
        }
        if (!m_decoder.isValid()) return AnsiCodepage::decode(bytes);
        return m_decoder.decode(bytes);
    }

    void flushBytes() {
        if (m_bytes.isEmpty()) return;
        if (state().destination == Destination::FontTable) return; // the font name collects
        if (state().destination == Destination::Text && m_overflowDepth == 0)
            appendText(decode(m_bytes, currentCodePage()));
        m_bytes.resize(0);
    }

    void addText(QChar c) {
        if (ignoring() || state().destination != Destination::Text) return;
        textArrives();
        flushBytes();
        appendText(QStringView(&c, 1));
    }

    // Appends text; each character the document would take as a paragraph mark is written as
    // one, so that the text held here is the document's text and its paragraphs are counted. A
    // line end of a carriage return and a line feed within one run is one mark. A paragraph too
    // long to lay out whole gets marks of its own.
    void appendText(QStringView text) {
        for (QChar c : text) {
            const qsizetype at = textEnd();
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

    // Appends a character that is no line end; a paragraph mark counts a paragraph.
    void appendCharacter(QChar c) {
        m_text += c;
        if (c == QChar::ParagraphSeparator) {
            ++m_blocks;
            m_lastBlockStart = textEnd();
        }
        if (m_paragraph.after(c)) appendCharacter(QChar::ParagraphSeparator);
    }

    // Appends characters below 0x80 that hold no line end.
    void appendAscii(const char* data, qsizetype size) {
        qsizetype from = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (!m_paragraph.after(QLatin1Char(data[i]))) continue;
            m_text.append(QLatin1StringView(data + from, i + 1 - from));
            appendCharacter(QChar::ParagraphSeparator);
            from = i + 1;
        }
        m_text.append(QLatin1StringView(data + from, size - from));
    }

    // Where the text read so far ends in the document.
    qsizetype textEnd() const { return m_textBase + m_text.size(); }

    // A paragraph mark joins the text of the run; the paragraphs it starts take the alignment
    // of the paragraph the run began in.
    void addParagraph() { addText(QChar(QChar::ParagraphSeparator)); }

    // A run takes the alignment in force for the paragraph it begins in and the paragraphs it
    // starts.
    void alignRun() {
        const Qt::Alignment wanted = state().alignment;
        if (!m_alignments.empty() && m_alignments.back().firstBlock == m_runBlock) {
            m_alignments.pop_back();
        }
        if (m_alignments.empty() || m_alignments.back().alignment != wanted)
            m_alignments.push_back(RtfAlignedBlocks{m_runBlock, m_runBlockStart, wanted});
        m_runBlock = m_blocks;
        m_runBlockStart = m_lastBlockStart;
    }

    // The tables a format reads have changed: formats are made anew.
    void forgetFormats() {
        m_formats.clear();
        m_lastFormat = -1;
    }

    // The character format of a formatting state, made once and kept while the tables it reads
    // stay the same; a new format is made only for a run that differs from all before it.
    int formatOf(const GroupState& s) {
        const FormatKey key = keyOf(s);
        if (m_lastFormat >= 0 && key == m_lastKey) return m_lastFormat;
        if (const auto known = m_formats.find(key); known != m_formats.end()) {
            m_lastKey = key;
            m_lastFormat = known->second;
            return known->second;
        }
        QTextCharFormat format;
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        format.setFontUnderline(s.underline);
        format.setFontStrikeOut(s.strike);
        format.setFontPointSize(s.halfPoints / 2.0);
        if (s.foreground > 0 && s.foreground < int(m_colours.size()) &&
            m_colours[size_t(s.foreground)].isValid())
            format.setForeground(m_colours[size_t(s.foreground)]);
        if (s.background > 0 && s.background < int(m_colours.size()) &&
            m_colours[size_t(s.background)].isValid())
            format.setBackground(m_colours[size_t(s.background)]);
        if (const FontEntry* font = fontOf(s); font && !font->name.isEmpty())
            format.setFontFamilies({font->name});
        const int index = int(m_formatList.size());
        m_formatList.push_back(format);
        m_formats.emplace(key, index);
        m_lastKey = key;
        m_lastFormat = index;
        return index;
    }

    // Ends the run of text read since the last one.
    void flushText() {
        const qsizetype end = textEnd();
        if (end == m_runStart) return;
        alignRun();
        const int format = formatOf(m_states.back());
        if (!m_runs.empty() && m_runs.back().format == format)
            m_runs.back().length += end - m_runStart;
        else
            m_runs.push_back(RtfTextRun{m_runStart, end - m_runStart, format});
        m_runStart = end;
        if (m_text.size() >= kBatchText) handOver();
    }

    // Hands the runs ended so far, with their text, to the builder. The text held here is all
    // in those runs once a run has just ended, so it moves over whole.
    void handOver(RtfTableStep step = RtfTableStep::None) {
        if (m_runs.empty() && step == RtfTableStep::None) return;
        RtfTextBatch batch;
        batch.step = step;
        if (step == RtfTableStep::RowStart || step == RtfTableStep::RowEnd)
            batch.row = m_rowDefinition;
        batch.images = std::move(m_images);
        m_images.clear();
        batch.text = std::move(m_text);
        m_text = QString();
        m_textBase = m_runStart;
        batch.runs = std::move(m_runs);
        m_runs.clear();
        batch.newFormats.assign(m_formatList.begin() + qsizetype(m_formatsHandedOver),
                                m_formatList.end());
        m_formatsHandedOver = m_formatList.size();
        batch.opening = m_alignments.empty() ? state().alignment : m_alignments.front().alignment;
        m_queue.put(std::move(batch));
    }

    static constexpr int kDepth = RtfReader::kMaxDepth;
    static constexpr int kMaxTableEntries = RtfReader::kMaxTableEntries;
    // The text of a batch: large enough that handing over costs little, small enough that the
    // builder works near the end of the document.
    static constexpr qsizetype kBatchText = 768;
    // A document shows at most this many pictures; once they have this many pixels together,
    // no further picture is decoded.
    static constexpr int kMaxPictures = 256;
    static constexpr int64_t kMaxPicturePixels = int64_t(64) * 1024 * 1024;

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_states;
    int m_overflowDepth = 0;
    bool m_pendingDestination = false;
    int m_skip = 0;
    int m_documentCodePage = 0;
    QByteArray m_bytes;
    RtfBatchQueue& m_queue;
    QString m_text;           // the text read since the last hand-over
    qsizetype m_textBase = 0; // where m_text starts in the document
    std::vector<QColor> m_colours;
    std::vector<FontEntry> m_fonts;
    std::unordered_map<int, size_t> m_fontIndex;
    std::map<FormatKey, int> m_formats;
    FormatKey m_lastKey{};
    int m_lastFormat = -1; // the format of m_lastKey while m_formats holds it
    std::vector<QTextCharFormat> m_formatList;
    size_t m_formatsHandedOver = 0;
    std::vector<RtfTextRun> m_runs; // the runs ended since the last hand-over
    qsizetype m_runStart = 0;
    qsizetype m_returnAt = -1; // where the last carriage return was made a paragraph mark
    std::vector<RtfAlignedBlocks> m_alignments;
    int m_blocks = 0;
    LongParagraphBreak m_paragraph; // the length of the paragraph at hand
    qsizetype m_lastBlockStart = 0;
    int m_runBlock = 0;
    qsizetype m_runBlockStart = 0;
    std::vector<std::pair<int, bool>> m_asciiPages;
    bool m_codePageKnown = false;
    int m_codePage = 0;
    bool m_keepsAscii = false;
    bool m_colourPending = false;
    int m_decoderPage = -1;
    QStringDecoder m_decoder;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    // Tables: the row being defined, whether a row's cells are being read, whether a table
    // goes on after the last row read, and whether a border word names a side.
    RtfRowDefinition m_rowDefinition;
    bool m_inRow = false;
    bool m_tableOpen = false;
    bool m_borderSide = false;
    // Pictures: the one being read, its pending half byte, and those shown so far.
    RtfPicture m_picture;
    int m_nibble = -1;
    int m_pictureCount = 0;
    int64_t m_picturePixels = 0;
    std::vector<std::pair<QString, QImage>> m_images;
};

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
    Parser parser(input, queue);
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
