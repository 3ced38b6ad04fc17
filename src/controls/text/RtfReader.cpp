#include "controls/text/RtfReader.h"

#include "core/AnsiCodepage.h"

#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace korvane {

namespace {

enum class Destination { Text, Skip, FontTable, ColourTable };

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

class Parser {
  public:
    Parser(const QByteArray& input, QTextDocument& document)
        : m_data(input.constData()), m_size(input.size()), m_cursor(&document) {}

    void run() {
        m_states.reserve(64);
        m_states.push_back(GroupState{});
        // One edit for the whole document: the document is laid out once at the end, not
        // after every run of text.
        m_cursor.beginEditBlock();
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
                ++m_pos;
                plainByte(c);
            }
        }
        flushBytes();
        flushText();
        m_cursor.endEditBlock();
    }

  private:
    GroupState& state() { return m_states.back(); }

    bool ignoring() const {
        return m_overflowDepth > 0 || m_states.back().destination == Destination::Skip;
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
        const GroupState closing = m_states.back();
        if (closing.destination == Destination::FontTable) finishFontEntry();
        if (state().destination != Destination::Text || closing.destination != Destination::Text ||
            formatDiffers(closing, m_states[m_states.size() - 2]))
            flushText();
        m_states.pop_back();
    }

    static bool formatDiffers(const GroupState& a, const GroupState& b) {
        return a.bold != b.bold || a.italic != b.italic || a.underline != b.underline ||
               a.strike != b.strike || a.foreground != b.foreground ||
               a.background != b.background || a.font != b.font || a.halfPoints != b.halfPoints ||
               a.alignment != b.alignment;
    }

    void controlSymbolOrWord() {
        if (m_pos >= m_size) return;
        const char c = m_data[m_pos];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_size && m_pos - start < 32 &&
               ((m_data[m_pos] >= 'a' && m_data[m_pos] <= 'z') ||
                (m_data[m_pos] >= 'A' && m_data[m_pos] <= 'Z')))
            ++m_pos;
        const QByteArray word(m_data + start, m_pos - start);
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
        controlWord(word, hasParameter, int(parameter));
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
            if (!ignoring()) m_bytes.append(char(value));
            return;
        }
        case '*':
            if (m_pendingDestination) state().destination = Destination::Skip;
            return;
        case '~':
            addText(QString(QChar(0x00A0)));
            return;
        case '_':
            addText(QString(QChar(0x2011)));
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

    void controlWord(const QByteArray& w, bool hasParameter, int p) {
        GroupState& s = state();
        if (w == "u") {
            flushBytes();
            const int code = p < 0 ? p + 65536 : p;
            if (!ignoring() && hasParameter && code >= 0 && code <= 0xFFFF)
                addText(QString(QChar(char16_t(code))));
            m_skip = s.skipAfterUnicode;
            return;
        }
        m_skip = 0;
        if (w == "uc") {
            s.skipAfterUnicode = qBound(0, p, 16);
        } else if (w == "ansicpg") {
            if (hasParameter) setDocumentCodePage(p);
        } else if (w == "fonttbl") {
            s.destination = Destination::FontTable;
        } else if (w == "colortbl") {
            s.destination = Destination::ColourTable;
            m_colourPending = false;
        } else if (w == "red" || w == "green" || w == "blue") {
            if (s.destination == Destination::ColourTable) {
                const int v = qBound(0, p, 255);
                if (w == "red") m_red = v;
                if (w == "green") m_green = v;
                if (w == "blue") m_blue = v;
                m_colourPending = true;
            }
        } else if (w == "fcharset") {
            if (s.destination == Destination::FontTable && !m_fonts.empty())
                m_fonts.back().codePage = codePageOfCharset(p);
        } else if (w == "f") {
            if (s.destination == Destination::FontTable) {
                finishFontEntry();
                if (int(m_fonts.size()) < kMaxTableEntries) m_fonts.push_back(FontEntry{p, {}, 0});
            } else {
                flushBytes();
                flushText();
                s.font = p;
            }
        } else if (isSkippedDestination(w)) {
            s.destination = Destination::Skip;
        } else if (s.destination != Destination::Text) {
            return;
        } else {
            textControlWord(w, hasParameter, p);
        }
    }

    static bool isSkippedDestination(const QByteArray& w) {
        static const char* const names[] = {
            "stylesheet",   "info",      "pict",     "header",    "footer",
            "headerl",      "headerr",   "headerf",  "footerl",   "footerr",
            "footerf",      "footnote",  "object",   "themedata", "colorschememapping",
            "latentstyles", "datastore", "xmlnstbl", "listtable", "listoverridetable",
            "rsidtbl",      "generator", "filetbl",  "revtbl",    "bkmkstart",
            "bkmkend",      "field",     "fldinst"};
        for (const char* name : names)
            if (w == name) return true;
        return false;
    }

    void textControlWord(const QByteArray& w, bool hasParameter, int p) {
        GroupState& s = state();
        const bool on = !hasParameter || p != 0;
        auto setFlag = [&](bool& flag, bool value) {
            if (flag == value) return;
            flushBytes();
            flushText();
            flag = value;
        };
        if (w == "par") {
            addParagraph();
        } else if (w == "line") {
            addText(QString(QChar(QChar::LineSeparator)));
        } else if (w == "tab") {
            addText(QStringLiteral("\t"));
        } else if (w == "b") {
            setFlag(s.bold, on);
        } else if (w == "i") {
            setFlag(s.italic, on);
        } else if (w == "ul") {
            setFlag(s.underline, on);
        } else if (w == "ulnone") {
            setFlag(s.underline, false);
        } else if (w == "strike") {
            setFlag(s.strike, on);
        } else if (w == "cf" || w == "cb" || w == "highlight" || w == "fs") {
            flushBytes();
            flushText();
            if (w == "cf")
                s.foreground = p;
            else if (w == "fs")
                s.halfPoints = p > 0 && p <= 3276 ? p : 24;
            else
                s.background = p;
        } else if (w == "plain") {
            flushBytes();
            flushText();
            const GroupState keep = s;
            s = GroupState{};
            s.destination = keep.destination;
            s.skipAfterUnicode = keep.skipAfterUnicode;
            s.alignment = keep.alignment;
        } else if (w == "pard") {
            flushBytes();
            flushText();
            s.alignment = Qt::AlignLeft;
        } else if (w == "qc" || w == "qr" || w == "ql" || w == "qj") {
            flushBytes();
            flushText();
            s.alignment = w == "qc"   ? Qt::AlignHCenter
                          : w == "qr" ? Qt::AlignRight
                          : w == "qj" ? Qt::AlignJustify
                                      : Qt::AlignLeft;
        }
    }

    void setDocumentCodePage(int codePage) {
        if (codePage <= 0 || codePage > 65535) return;
        const QStringDecoder decoder(codecName(codePage).constData());
        if (decoder.isValid()) m_documentCodePage = codePage;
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
            }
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
        if (!m_fonts.empty() && m_fonts.back().name.isEmpty() && !m_bytes.isEmpty())
            m_fonts.back().name = decode(m_bytes, m_documentCodePage).trimmed();
        m_bytes.clear();
    }

    int currentCodePage() const {
        const int font = m_states.back().font;
        for (const FontEntry& entry : m_fonts)
            if (entry.number == font && entry.codePage != 0) return entry.codePage;
        return m_documentCodePage;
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
            m_text += decode(m_bytes, currentCodePage());
        m_bytes.clear();
    }

    void addText(const QString& text) {
        if (ignoring() || state().destination != Destination::Text) return;
        flushBytes();
        m_text += text;
    }

    void addParagraph() {
        if (ignoring() || state().destination != Destination::Text) return;
        flushBytes();
        flushText();
        m_cursor.insertBlock();
        m_blockAligned = false;
        applyAlignment();
    }

    void applyAlignment() {
        const Qt::Alignment wanted = state().alignment;
        if (m_blockAligned && m_blockAlignment == wanted) return;
        QTextBlockFormat block;
        block.setAlignment(wanted);
        m_cursor.mergeBlockFormat(block);
        m_blockAligned = true;
        m_blockAlignment = wanted;
    }

    void flushText() {
        if (m_text.isEmpty()) return;
        const GroupState& s = m_states.back();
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
        for (const FontEntry& entry : m_fonts)
            if (entry.number == s.font && !entry.name.isEmpty()) {
                format.setFontFamilies({entry.name});
                break;
            }
        applyAlignment();
        m_cursor.insertText(m_text, format);
        m_text.clear();
    }

    static constexpr int kDepth = RtfReader::kMaxDepth;
    static constexpr int kMaxTableEntries = RtfReader::kMaxTableEntries;

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<GroupState> m_states;
    int m_overflowDepth = 0;
    bool m_pendingDestination = false;
    int m_skip = 0;
    int m_documentCodePage = 0;
    QByteArray m_bytes;
    QString m_text;
    std::vector<QColor> m_colours;
    std::vector<FontEntry> m_fonts;
    bool m_colourPending = false;
    int m_decoderPage = -1;
    QStringDecoder m_decoder;
    bool m_blockAligned = false;
    Qt::Alignment m_blockAlignment = Qt::AlignLeft;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
};

} // namespace

bool RtfReader::isRichText(const QByteArray& input) {
    return input.startsWith("{\\rtf");
}

bool RtfReader::read(const QByteArray& input, QTextDocument& document) {
    document.clear();
    if (input.size() > kMaxInputBytes) return false;
    if (!isRichText(input)) {
        document.setPlainText(AnsiCodepage::decode(input));
        return true;
    }
    // The document is built once; keeping undo steps for every run would only cost time.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    Parser parser(input, document);
    parser.run();
    document.setUndoRedoEnabled(undo);
    return true;
}

} // namespace korvane
