#include "controls/text/LongParagraphBreak.h"
#include "controls/text/LongWordWrap.h"
#include "controls/text/RichTextView.h"
#include "controls/text/RtfReader.h"
#include "support/TestSupport.h"
#include "toolkit/Twips.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr qsizetype kLongest = LongParagraphBreak::kLongestParagraph;
constexpr qsizetype kBound = kLongest + LongWordWrap::kLongestWrappedWord;

// Where the paragraphs of a case end: after a white space, at the bound in a word, or where the
// text ends them.
enum Ends { Words, Word, AsGiven };

QStringList blocksOf(const QTextDocument& document) {
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks;
}

// A paragraph too long to lay out whole ends after a white space near the bound, or at the
// bound in a word that long, in plain text and in rich text alike: no paragraph of the document
// is longer, no character is lost, and the paragraphs keep their look. A document of usual
// paragraphs keeps its paragraphs as they are, and one just short of the bound stays whole.
TEST(LongParagraphBreakTest, NoParagraphOfADocumentIsLongerThanTheBound) {
    const QByteArray words = QByteArray("Korvane wraps words. ").repeated(10000);
    const QByteArray word(200000, 'C');
    const QByteArray lines = QByteArray(79, 'w').append('\n').repeated(3000);
    const QByteArray rtf = "{\\rtf1\\ansi ";
    const QString face = QString(QChar(0xD83D)) + QChar(0xDE00); // one character, two halves
    const struct {
        const char* name;
        QByteArray file;
        QString text; // the document's text, its paragraphs ended by line feeds
        Ends ends;
        bool centredBold = false;
    } cases[] = {
        {"plain words", words, QString::fromLatin1(words), Words},
        {"plain word", word, QString::fromLatin1(word), Word},
        {"plain lines", lines, QString::fromLatin1(lines), AsGiven},
        {"plain word just short", QByteArray(kLongest - 1, 'C'), QString(kLongest - 1, u'C'),
         AsGiven},
        {"plain word at the first bound", QByteArray(kLongest, 'C'), QString(kLongest, u'C'),
         AsGiven},
        {"rich words, centred and bold", rtf + "\\qc{\\b " + words + "}}",
         QString::fromLatin1(words), Words, true},
        {"rich word of accented letters", rtf + QByteArray("\\'e9").repeated(150000) + "}",
         QString(150000, QChar(0xE9)), Word},
        // The bound falls between the two halves of a character.
        {"rich word of characters of two halves",
         rtf + "C" + QByteArray("\\u-10179?\\u-8704?").repeated(70000) + "}",
         "C" + face.repeated(70000), Word},
        {"rich lines", rtf + QByteArray(lines).replace("\n", "\\par ") + "}",
         QString::fromLatin1(lines), AsGiven},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        ASSERT_TRUE(RtfReader::read(c.file, document));
        const QStringList blocks = blocksOf(document);
        // Compared as a whole, not printed: the texts are long.
        EXPECT_TRUE(blocks.join(QString()) == QString(c.text).remove(u'\n'));
        if (c.ends == AsGiven) {
            EXPECT_TRUE(document.toPlainText() == c.text);
            continue;
        }
        ASSERT_GT(blocks.size(), 2);
        for (qsizetype i = 0; i + 1 < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            const QString& block = blocks[i];
            if (c.ends == Words) {
                EXPECT_GE(block.size(), kLongest);
                EXPECT_LT(block.size(), kLongest + 21);
                EXPECT_TRUE(block.endsWith(u' '));
            } else {
                // A character of two halves is not split.
                EXPECT_GE(block.size(), kBound);
                EXPECT_LE(block.size(), kBound + 1);
                EXPECT_FALSE(block.back().isHighSurrogate());
            }
        }
        EXPECT_LE(blocks.back().size(), kBound + 1);
        if (c.centredBold) {
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
                ASSERT_EQ(block.blockFormat().alignment(), Qt::AlignHCenter);
            QTextCursor last(&document);
            last.movePosition(QTextCursor::End);
            EXPECT_EQ(last.charFormat().fontWeight(), QFont::Bold);
        }
    }
}

// A view lays out what it shows of a document when it loads it, and the rest a step at a time
// while the page answers; the user reaches the end of the document all the same.
TEST(LongParagraphBreakTest, AViewLaysOutOnlyWhatItShowsOfAParagraphOfMegabytes) {
    const QByteArray words = QByteArray("Korvane wraps words. ").repeated(100000) + "The end.";
    const test::TempFolder folder;
    for (const QByteArray& file : {words, "{\\rtf1\\ansi " + words + "}"}) {
        SCOPED_TRACE(file.left(12).toStdString());
        const QString path = folder.write("paragraph", file);

        RichTextView view;
        view.Move(0, 0, float(Twips::fromPixels(300)), float(Twips::fromPixels(200)));
        view.show();
        ASSERT_TRUE(view.LoadFile(path));
        QTextEdit& editor = *view.editor();
        const QTextDocument& document = *editor.document();
        EXPECT_GT(document.blockCount(), 20);
        EXPECT_EQ(editor.textCursor().position(), 0);
        EXPECT_FALSE(editor.textCursor().hasSelection());
        EXPECT_EQ(editor.verticalScrollBar()->value(), 0);
        EXPECT_EQ(document.lastBlock().layout()->lineCount(), 0)
            << "the end of the document was laid out before it was shown";

        editor.moveCursor(QTextCursor::End);
        EXPECT_GT(document.lastBlock().layout()->lineCount(), 0);
        EXPECT_TRUE(document.lastBlock().text().endsWith("The end."));
        EXPECT_GT(editor.verticalScrollBar()->value(), 0);
        EXPECT_TRUE(editor.viewport()->rect().contains(editor.cursorRect()));
    }
}

} // namespace
} // namespace korvane
