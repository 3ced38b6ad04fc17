#include "controls/text/RichTextView.h"
#include "controls/text/LongWordWrap.h"
#include "support/TestSupport.h"
#include "support/ui/WordWrapWatch.h"
#include "toolkit/Twips.h"

#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(RichTextViewTest, ADocumentOpensAtItsTop) {
    QTemporaryDir dir;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= 60; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    rtf += "}";
    const QString path = dir.filePath("long.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();

    RichTextView view;
    view.Move(0, 0, float(Twips::fromPixels(200)), float(Twips::fromPixels(80)));
    view.show();
    ASSERT_TRUE(view.LoadFile(path));
    QCoreApplication::processEvents();
    auto* editor = view.findChild<QTextEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_GT(editor->verticalScrollBar()->maximum(), 0) << "the document is longer than the view";
    EXPECT_EQ(editor->verticalScrollBar()->value(), 0);
    EXPECT_EQ(editor->textCursor().position(), 0);
}

// A document holding a word of more than a thousand characters wraps anywhere, since laying such
// a word out word by word costs the square of its length: the wrap is chosen before the document
// is laid out. A word is counted across changes of format and in table cells, and ends at a
// paragraph's end. Other documents wrap at word boundaries, and the view goes back to that with
// the next document.
TEST(RichTextViewTest, AWordOfThousandsOfCharactersMakesTheViewWrapAnywhere) {
    const QByteArray head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    const QByteArray half(600, 'C');
    const QByteArray longWord(3000, 'C');
    const struct {
        const char* name;
        QByteArray file;
        QTextOption::WrapMode wrap;
    } cases[] = {
        {"plain words", QByteArray("words of a usual length ").repeated(200),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"plain word of 1,024", QByteArray(1024, 'C') + " and more",
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"plain long word", "a few words, then " + longWord, QTextOption::WrapAnywhere},
        {"word across formats", head + "{\\b " + half + "}{\\i " + half + "}}",
         QTextOption::WrapAnywhere},
        {"words in two paragraphs", head + half + "\\par " + half + "}",
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"word in a table cell",
         head + "\\trowd\\cellx900\\cellx1800\\intbl x\\cell " + longWord + "\\cell\\row}",
         QTextOption::WrapAnywhere},
        {"short again", head + "short again}", QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    const test::TempFolder folder;
    RichTextView view;
    view.Move(0, 0, float(Twips::fromPixels(200)), float(Twips::fromPixels(80)));
    view.show();
    const test::WordWrapWatch watch(*view.editor()->document(), LongWordWrap::kLongestWrappedWord);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.write(QStringLiteral("%1.rtf").arg(++number), c.file);
        ASSERT_TRUE(view.LoadFile(path));
        EXPECT_EQ(view.editor()->wordWrapMode(), c.wrap);
        QCoreApplication::processEvents();
        const QTextDocument& document = *view.editor()->document();
        EXPECT_LE(document.size().width(), view.editor()->viewport()->width())
            << "every line fits the view";
        EXPECT_EQ(document.toPlainText().count(u'C'), QByteArray(c.file).count('C'))
            << "the text is whole";
    }
    EXPECT_EQ(watch.wordByWord(), 0) << "a long word was laid out word by word";
}

} // namespace
} // namespace korvane
