/*
 * Feeds RTF given as bytes to RtfReader and checks the resulting QTextDocument: text first, then
 * character formats, colours and alignment, then long, deeply nested and oversized input. textOf
 * covers the cases that need nothing but the text, and formatAt reads the format of one character.
 * One test builds a long document and compares it, paragraph by paragraph, with the same
 * paragraphs read alone. The last test loads files through RichTextView.
 */
#include "controls/text/RtfReader.h"
#include "controls/text/RichTextView.h"
#include "support/PeakMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <vector>

namespace korvane {
namespace {

// The character format at a character position of the document's text.
QTextCharFormat formatAt(QTextDocument& document, int position) {
    QTextCursor cursor(&document);
    // A cursor reports the format of the character before it, hence the step of one. At the start
    // of a paragraph with text it reports the character after it instead, so this does not work
    // for the position of a paragraph mark.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

QString textOf(const QByteArray& rtf) {
    QTextDocument document;
    // Damaged, empty and plain input must be accepted too; the cases below include all three.
    EXPECT_TRUE(RtfReader::read(rtf, document));
    return document.toPlainText();
}

TEST(RtfReaderTest, TextOfGroupsControlWordsAndCharacters) {
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"plain", "{\\rtf1\\ansi Hello world}", "Hello world"},
        {"paragraphs", "{\\rtf1 one\\par two}", "one\ntwo"},
        {"escapes", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"arabic code page", "{\\rtf1\\ansi\\ansicpg1256 \\'c7\\'e1}",
         QString::fromUtf8("\u0627\u0644")},
        {"unicode with fallback", "{\\rtf1\\uc1 x\\u1575?y\\u-3908?}",
         QString::fromUtf8("x\u0627y") + QChar(char16_t(65536 - 3908))},
        {"skipped destination", "{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}Body}", "Body"},
        {"font charset", "{\\rtf1{\\fonttbl{\\f0\\fcharset178 Arial;}}\\f0 \\'c7}",
         QString::fromUtf8("\u0627")},
        {"unbalanced closing", "{\\rtf1 a}}}b", "ab"},
        {"unbalanced opening", "{\\rtf1 a{{{b", "ab"},
        {"not rich text", "just text", "just text"},
        {"empty", "", ""},
        {"truncated hex", "{\\rtf1 a\\'", "a"},
        {"paragraph in a skipped group", "{\\rtf1 a{\\*\\x b\\par c}d}", "ad"},
        {"frame marks are not text", "{\\rtf1 a\\u-560?b}", QString("a") + QChar(0xFFFD) + "b"},
        {"line ends as bytes", "{\\rtf1 a\\'0d\\'0ab\\'0ac\\'0dd}", "a\nb\nc\nd"},
        {"line end split by a group", "{\\rtf1 a\\'0d{\\b\\'0a}b}", "a\n\nb"},
        {"bytes around ASCII", "{\\rtf1\\ansicpg1256 x\\'c7y\\'e1 z}",
         QString::fromUtf8("x\u0627y\u0644 z")},
        {"link field shows its result",
         "{\\rtf1 Link: {\\field{\\*\\fldinst{HYPERLINK \"http://example.com/\"}}"
         "{\\fldrslt LINK TEXT}} end.}",
         "Link: LINK TEXT end."},
        {"field with an unmarked instruction", "{\\rtf1 p{\\field{\\fldinst PAGE}{\\fldrslt 3}}.}",
         "p3."},
        {"object shows its result, not its data",
         "{\\rtf1 a{\\object\\objemb{\\*\\objclass Word.Document}{\\*\\objdata 0105}"
         "{\\result{\\b shown}}}b}",
         "ashownb"},
        {"object without a result", "{\\rtf1 a{\\object{\\*\\objdata 0105}}b}", "ab"},
        {"result outside an object", "{\\rtf1 a{\\*\\x{\\result no}}b}", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c.rtf), c.text) << c.name;
}

TEST(RtfReaderTest, BoldItalicAndColourTable) {
    QTextDocument document;
    RtfReader::read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                    "n{\\b b}{\\i i}\\cf1 r\\cf2 u\\cf0 a}",
                    document);
    // Each letter has a format of its own, so its position in this string is the index used below.
    ASSERT_EQ(document.toPlainText(), "nbirua");
    EXPECT_EQ(formatAt(document, 0).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(document, 1).fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(document, 1).fontItalic());
    EXPECT_TRUE(formatAt(document, 2).fontItalic());
    EXPECT_EQ(formatAt(document, 3).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(document, 4).foreground().color(), QColor(0, 0, 255));
    // Colour 0 is the automatic colour: the text gets no brush at all, not a black one.
    EXPECT_EQ(formatAt(document, 5).foreground().style(), Qt::NoBrush);
}

// Each paragraph keeps the alignment in force when it ends, also across paragraphs whose
// text is read in one run.
TEST(RtfReaderTest, ParagraphsKeepTheirAlignment) {
    constexpr Qt::Alignment centre = Qt::AlignHCenter;
    constexpr Qt::Alignment left = Qt::AlignLeft;
    constexpr Qt::Alignment right = Qt::AlignRight;
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
        std::vector<Qt::Alignment> alignments;
    };
    // In the first case \qr ends with its group, so "five" is left-aligned again. In the second,
    // "b" begins centred but \ql comes before its \par, so the whole paragraph is left-aligned.
    const Case cases[] = {
        {"marks and groups",
         "{\\rtf1\\qc one\\par two\\par\\pard three\\par{\\qr four\\par}five\\par\\par}",
         "one\ntwo\nthree\nfour\nfive\n\n",
         {centre, centre, left, right, left, left}},
        {"line ends as bytes",
         "{\\rtf1\\qc a\\'0d\\'0ab\\ql c\\par\\qr d}",
         "a\nbc\nd",
         {centre, left, right}},
        // The first paragraph's alignment is set after more text than the reader hands over
        // at once, so the paragraphs were made before it was known.
        {"first paragraph aligned late",
         "{\\rtf1{\\b " + QByteArray(1000, 'x') + "} more \\qc text\\par second\\par\\ql third}",
         QString(1000, u'x') + " more text\nsecond\nthird",
         {centre, centre, left}},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        RtfReader::read(c.rtf, document);
        ASSERT_EQ(document.toPlainText(), c.text) << c.name;
        QTextBlock block = document.begin();
        // The loop follows the expected list, which may be shorter than the document: the first
        // case leaves its last empty paragraph unchecked.
        for (const Qt::Alignment alignment : c.alignments) {
            ASSERT_TRUE(block.isValid()) << c.name;
            // The mask drops the vertical flags, so the comparison is about the horizontal
            // alignment alone.
            EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignment)
                << c.name << ": " << block.text().toStdString();
            block = block.next();
        }
    }
}

// A paragraph reads the same inside a long document as on its own: the same text, paragraph
// format and format of every character, its paragraph mark included. Alone, each paragraph
// below is mostly in a format other than the document's most used one, and some end inside a
// formatted group, so the text put in first and the formats set afterwards must line up. The
// longer document is read on a second thread while it is built.
void paragraphsReadAloneAndInADocumentAlike(int repeats) {
    SCOPED_TRACE(repeats);
    const QByteArray head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    struct Case {
        const char* name;
        QByteArray paragraph;
    };
    const Case cases[] = {
        {"mostly bold", "{\\b one}{\\i two}{\\b three}\\par"},
        {"mark inside a bold group", "{\\b bold {\\i both} bold\\par}"},
        {"centred red with its mark", "\\qc{\\cf1 red\\par}"},
        {"right, large, other font", "\\qr{\\f1\\fs40 big \\u233? \\'e9\\par}"},
        {"underline and background", "{\\ul under\\ulnone  not {\\cb2 back}}\\par"},
        {"empty paragraphs", "{\\strike\\par\\par}"},
        {"the benchmark's line", "\\f0\\fs20 Plain words {\\b bold words} and {\\i\\cf1 red "
                                 "italic} with \\'e9 and \\u233? characters.\\par"},
    };
    // \pard\plain before each paragraph clears what the one before it left, such as \qc. Without
    // it a paragraph in the long document would begin in another state than it does alone.
    QByteArray whole = head;
    for (int repeat = 0; repeat < repeats; ++repeat)
        for (const Case& c : cases)
            whole += "\\pard\\plain " + c.paragraph + "\n";
    QTextDocument document;
    RtfReader::read(whole + "}", document);
    // Every \par ends a paragraph; the block after the last one stays empty.
    int marks = 0;
    // This counts the text "\par", so a \pard or another word beginning that way inside a case's
    // paragraph would be counted as a mark too.
    for (const Case& c : cases)
        marks += int(c.paragraph.count("\\par"));
    // The seven cases hold eight marks, as the empty one has two. With 3 repeats that makes 3 * 8
    // + 1 = 25 blocks.
    ASSERT_EQ(document.blockCount(), repeats * marks + 1);
    QTextBlock block = document.begin();
    for (int repeat = 0; repeat < repeats; ++repeat) {
        for (const Case& c : cases) {
            QTextDocument alone;
            RtfReader::read(head + "\\pard\\plain " + c.paragraph + "}", alone);
            ASSERT_EQ(alone.blockCount(), int(c.paragraph.count("\\par")) + 1) << c.name;
            // Both documents are walked in step. The walk stops before the last block of the short
            // one, which is the empty block after its final \par and has no counterpart in the
            // long document.
            for (QTextBlock own = alone.begin(); own.isValid() && own.next().isValid();
                 own = own.next(), block = block.next()) {
                ASSERT_TRUE(block.isValid()) << c.name;
                EXPECT_EQ(block.text(), own.text()) << c.name;
                EXPECT_EQ(block.blockFormat(), own.blockFormat()) << c.name;
                // length() counts the paragraph mark as well, so this visits the text's characters
                // and leaves the mark to the check below.
                for (int i = 0; i + 1 < own.length(); ++i)
                    EXPECT_EQ(formatAt(document, block.position() + i),
                              formatAt(alone, own.position() + i))
                        << c.name << " at " << i;
                // The paragraph mark's format is the one the next paragraph reports.
                EXPECT_EQ(block.next().charFormat(), own.next().charFormat()) << c.name;
            }
        }
    }
}

TEST(RtfReaderTest, ParagraphsReadAloneAndInADocumentAlike) {
    // Three repeats give a document of 24 paragraphs and 200 give one of 1600.
    for (const int repeats : {3, 200})
        paragraphsReadAloneAndInADocumentAlike(repeats);
}

TEST(RtfReaderTest, DeepNestingIsReadWithoutRecursionLimitsBroken) {
    QByteArray rtf = "{\\rtf1 start";
    // The closing braces match the opening ones, so " end" is back at the outer level. It must be
    // read even though the text at the deepest level is dropped.
    rtf += QByteArray(100000, '{') + "deep" + QByteArray(100000, '}');
    rtf += " end}";
    QString text;
    // The text is kept outside the lambda, so that the reading can be measured first and its
    // result checked afterwards.
    const int64_t grown = test::PeakMemory::growthDuring([&] { text = textOf(rtf); });
    ASSERT_GE(grown, 0) << "the peak memory could not be read";
    EXPECT_LT(grown, test::PeakMemory::kGiB);
    EXPECT_TRUE(text.startsWith("start"));
    EXPECT_TRUE(text.endsWith("end"));
    EXPECT_FALSE(text.contains("deep")); // beyond the depth limit
}

TEST(RtfReaderTest, LongParametersAndWordsStayBounded) {
    const QString text = textOf("{\\rtf1\\fs99999999999999999999 a\\u99999999999999 b\\" +
                                QByteArray(500, 'x') + " c}");
    EXPECT_TRUE(text.startsWith("a"));
    EXPECT_TRUE(text.endsWith("c"));
}

TEST(RtfReaderTest, InputAboveTheLimitIsRefused) {
    QTextDocument document;
    document.setPlainText("old");
    // One byte above the limit is enough to be refused. The old text must be gone as well, so a
    // refused document does not leave the one before it on show.
    EXPECT_FALSE(RtfReader::read(QByteArray(RtfReader::kMaxInputBytes + 1, 'a'), document));
    EXPECT_TRUE(document.isEmpty());
}

TEST(RichTextViewTest, LoadFileShowsTextAndKeepsItAcrossResize) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("doc.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 {\\b Title}\\par body}");
    file.close();
    RichTextView view;
    view.Move(0, 0, 3000, 1500);
    view.show();
    // A missing file counts as success and shows an empty document, unlike the folder below, which
    // makes LoadFile return false.
    EXPECT_TRUE(view.LoadFile(folder.filePath("missing.rtf")));
    EXPECT_TRUE(view.editor()->document()->isEmpty());
    EXPECT_TRUE(view.LoadFile(path));
    EXPECT_EQ(view.editor()->toPlainText(), "Title\nbody");
    // Resizing must keep the loaded text, and the editor must go on filling the whole view.
    view.Move(0, 0, 4500, 3000);
    EXPECT_EQ(view.editor()->toPlainText(), "Title\nbody");
    EXPECT_EQ(view.editor()->geometry(), view.rect());
    EXPECT_FALSE(view.LoadFile(folder.path())); // a folder cannot be read
    view.DestroyRTF();
    EXPECT_EQ(view.editor(), nullptr);
    // After DestroyRTF there is no editor, and LoadFile must still succeed.
    EXPECT_TRUE(view.LoadFile(path));
}

} // namespace
} // namespace korvane
