/*
 * Maps a control word's letters to its meaning through two sorted tables built together on the
 * first call: words of up to eight letters are keyed by a packed number, longer ones by their
 * text. The length of the name alone decides which table a lookup searches, and the same limit
 * splits the words when the tables are built, so both places must keep using kPackedLetters. A
 * name found in neither way yields RtfWord::Other. The match is exact, so letter case counts.
 * After the first call the tables are only read.
 */
#include "controls/text/RtfWordTable.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

namespace korvane {

namespace {

// The letters of a control word of up to eight letters as one number, so that the common short
// words are found by comparing numbers.
constexpr size_t kPackedLetters = 8;

// The first letter goes into the lowest byte: "ul" (0x75, 0x6C) becomes 0x6C75, and an empty name
// becomes 0. The caller must pass at most eight letters, as a ninth would shift by 64 bits, which
// is undefined for a 64-bit value. Letters go through uchar so that a byte above 0x7F is not
// sign-extended over the bytes above it.
quint64 packed(std::string_view name) {
    quint64 value = 0;
    for (size_t i = 0; i < name.size(); ++i)
        value |= quint64(uchar(name[i])) << (8 * i);
    return value;
}

} // namespace

// Looked up by binary search in tables sorted once.
RtfWord RtfWordTable::find(std::string_view name) {
    using Entry = std::pair<std::string_view, RtfWord>;
    using ShortEntry = std::pair<quint64, RtfWord>;
    // Filled as a side effect of building the table below, so it must be declared before it and
    // stays empty until that initializer has run.
    static std::vector<ShortEntry> shortTable;
    // A function-local static is initialized once, and concurrent first callers wait for it, so
    // both tables are complete before a search starts. To add a word, put it in any of the lists
    // here: order does not matter, since sorting comes later, but each word should appear once.
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t = {
            {"u", RtfWord::Unicode},
            {"uc", RtfWord::UnicodeSkip},
            {"ansicpg", RtfWord::AnsiCodePage},
            {"fonttbl", RtfWord::FontTable},
            {"colortbl", RtfWord::ColourTable},
            {"red", RtfWord::Red},
            {"green", RtfWord::Green},
            {"blue", RtfWord::Blue},
            {"fcharset", RtfWord::Charset},
            {"f", RtfWord::Font},
            {"par", RtfWord::Paragraph},
            {"line", RtfWord::Line},
            {"tab", RtfWord::Tab},
            {"b", RtfWord::Bold},
            {"i", RtfWord::Italic},
            {"ul", RtfWord::Underline},
            {"ulnone", RtfWord::UnderlineNone},
            {"strike", RtfWord::Strike},
            {"v", RtfWord::Hidden},
            {"cf", RtfWord::Foreground},
            {"cb", RtfWord::Background},
            {"highlight", RtfWord::Background},
            {"fs", RtfWord::FontSize},
            {"plain", RtfWord::Plain},
            {"pard", RtfWord::ParagraphDefaults},
            {"qc", RtfWord::AlignCentre},
            {"qr", RtfWord::AlignRight},
            {"ql", RtfWord::AlignLeft},
            {"qj", RtfWord::AlignJustify},
            {"trowd", RtfWord::RowDefaults},
            {"cellx", RtfWord::CellEdge},
            {"cell", RtfWord::CellEnd},
            {"row", RtfWord::RowEnd},
            {"intbl", RtfWord::InTable},
            {"nestcell", RtfWord::NestedCellEnd},
            {"nestrow", RtfWord::NestedRowEnd},
            {"trgaph", RtfWord::RowGap},
            {"trleft", RtfWord::RowLeft},
            {"brdrnone", RtfWord::BorderNone},
            {"pict", RtfWord::Picture},
            {"picw", RtfWord::PictureWidth},
            {"pich", RtfWord::PictureHeight},
            {"picwgoal", RtfWord::PictureGoalWidth},
            {"pichgoal", RtfWord::PictureGoalHeight},
            {"picscalex", RtfWord::PictureScaleX},
            {"picscaley", RtfWord::PictureScaleY},
            {"pngblip", RtfWord::PngData},
            {"jpegblip", RtfWord::JpegData},
            {"dibitmap", RtfWord::BitmapData},
            {"wmetafile", RtfWord::WmfData},
            {"emfblip", RtfWord::EmfData},
            {"shppict", RtfWord::ShapePicture},
            {"bin", RtfWord::Binary},
            {"object", RtfWord::Object},
            {"result", RtfWord::ObjectResult},
        };
        // The words of this list and of the next each share one meaning, so the caller learns that
        // a border side or style was named, not which one.
        for (const char* side : {"clbrdrt", "clbrdrl", "clbrdrb", "clbrdrr", "trbrdrt", "trbrdrl",
                                 "trbrdrb", "trbrdrr", "trbrdrh", "trbrdrv"})
            t.emplace_back(side, RtfWord::BorderSide);
        for (const char* style : {"brdrs", "brdrth", "brdrdb", "brdrdot", "brdrdash", "brdrhair",
                                  "brdrsh", "brdrtriple", "brdrdashsm", "brdrinset", "brdroutset"})
            t.emplace_back(style, RtfWord::BorderStyle);
        // Destinations whose content is not document text. A field's instruction is not, but its
        // result is: the text a reader sees (a link's words), in a group of its own.
        for (const char* skipped :
             {"stylesheet",   "info",        "nonshppict", "header",    "footer",
              "headerl",      "headerr",     "headerf",    "footerl",   "footerr",
              "footerf",      "footnote",    "fldinst",    "themedata", "colorschememapping",
              "latentstyles", "datastore",   "xmlnstbl",   "listtable", "listoverridetable",
              "rsidtbl",      "generator",   "filetbl",    "revtbl",    "bkmkstart",
              "bkmkend",      "nonesttables"})
            t.emplace_back(skipped, RtfWord::SkippedDestination);
        // The views point at string literals, which live as long as the program, so they stay
        // valid after t is gone.
        std::vector<Entry> longWords;
        for (const auto& [word, meaning] : t) {
            if (word.size() <= kPackedLetters)
                shortTable.emplace_back(packed(word), meaning);
            else
                longWords.emplace_back(word, meaning);
        }
        // Numeric order is not alphabetical, because the last letter weighs most: "ul" (0x6C75)
        // comes before "cb" only if its number is smaller, and it is not, as "cb" is 0x6263. The
        // search below compares the same numbers, so the two orders agree.
        std::sort(shortTable.begin(), shortTable.end());
        std::sort(longWords.begin(), longWords.end(),
                  [](const Entry& a, const Entry& b) { return a.first < b.first; });
        return longWords;
    }();
    // "colortbl" with eight letters is searched here, "highlight" with nine in the table of long
    // words.
    if (name.size() <= kPackedLetters) {
        const quint64 key = packed(name);
        // Finds the first entry not below the key, which may belong to another word or lie past
        // the end; hence both checks before its meaning is used. An empty name has key 0, which no
        // entry has, and gives Other.
        const auto found =
            std::lower_bound(shortTable.begin(), shortTable.end(), key,
                             [](const ShortEntry& entry, quint64 k) { return entry.first < k; });
        return found != shortTable.end() && found->first == key ? found->second : RtfWord::Other;
    }
    const auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const Entry& entry, std::string_view key) { return entry.first < key; });
    return found != table.end() && found->first == name ? found->second : RtfWord::Other;
}

} // namespace korvane
