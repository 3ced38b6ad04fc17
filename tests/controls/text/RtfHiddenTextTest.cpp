/*
 * Checks that text marked hidden by \v in an RTF document never reaches the QTextDocument, while
 * the text, formats, pictures and table cells around it stay. The first test runs small documents
 * through RtfReader and looks at plain text, HTML and pictures. The second compares a document
 * holding hidden pieces with the same one written without them. The last goes through RichTextView
 * and the clipboard.
 */
#include "controls/text/RichTextView.h"
#include "controls/text/RtfReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Every hidden piece of the documents below holds this word.
const QString kHidden = "SECRET";

// Encodes a 4 x 4 picture in memory and returns it as hex digits, the form in which a \pict group
// carries its data.
QByteArray pngHex(QColor colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex();
}

QByteArray picture(QColor colour) {
    return "{\\pict\\pngblip\\picwgoal300\\pichgoal300 " + pngHex(colour) + "}";
}

// Pictures are found by their character format, since in the text a picture is just one
// placeholder character.
int picturesIn(const QTextDocument& document) {
    int pictures = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) ++pictures;
    return pictures;
}

// The placeholder that stands for a picture in the document's plain text.
const QString kObject = QString(QChar(QChar::ObjectReplacementCharacter));

TEST(RtfHiddenTextTest, HiddenTextIsLeftOutAndEverythingElseStays) {
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
        int pictures = 0;
    };
    const Case cases[] = {
        {"hidden group", "{\\rtf1 Shown {\\v SECRET }words.}", "Shown words."},
        {"ended mid-group", "{\\rtf1{Shown \\v SECRET\\v0 words.}}", "Shown words."},
        {"ended by a parameter of 0", "{\\rtf1 a\\v1 SECRET\\v0 b}", "ab"},
        {"ends with its group", "{\\rtf1 a{\\b b\\v SECRET}c}", "abc"},
        {"ended by the character defaults", "{\\rtf1 a\\v SECRET\\plain b}", "ab"},
        {"a jump's target", "{\\rtf1 See {\\uldb Help}{\\v SECRET_topic}.}", "See Help."},
        {"characters of every kind",
         "{\\rtf1\\uc1 a{\\v \\u1575?\\'c7\\~\\_\\tab\\line\\{SECRET\\}}b}", "ab"},
        {"unicode stand-ins stay skipped", "{\\rtf1\\uc2 a{\\v\\u1575xy}b}", "ab"},
        {"bytes around hidden ones", "{\\rtf1\\ansicpg1256 \\'c7{\\v \\'c8}\\'e1}",
         QString::fromUtf8("\u0627\u0644")},
        {"paragraph marks keep the paragraphs", "{\\rtf1 a{\\v SECRET\\par}b}", "a\nb"},
        {"picture beside", "{\\rtf1 a{\\v SECRET}" + picture(Qt::red) + "b}", "a" + kObject + "b",
         1},
        {"picture inside", "{\\rtf1 a{\\v " + picture(Qt::red) + "}b}", "ab"},
        {"drawing inside",
         "{\\rtf1 a{\\v{\\*\\shppict" + picture(Qt::red) + "}{\\nonshppict SECRET}}b}", "ab"},
        {"object inside", "{\\rtf1 a{\\v{\\object{\\*\\objdata 01}{\\result SECRET}}}b}", "ab"},
        {"inside a link's result",
         "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link{\\v SECRET}}} end}",
         "link end"},
        {"hidden link", "{\\rtf1 a{\\v{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt SECRET}}}b}",
         "ab"},
        {"to the end of the document", "{\\rtf1 a\\v SECRET", "a"},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        ASSERT_TRUE(RtfReader::read(c.rtf, document)) << c.name;
        EXPECT_EQ(document.toPlainText(), c.text) << c.name;
        // The HTML is searched as well, because it would also show hidden text that was kept in
        // the document but left out of its plain text.
        EXPECT_FALSE(document.toHtml().contains(kHidden)) << c.name;
        EXPECT_EQ(picturesIn(document), c.pictures) << c.name;
    }
}

// A document with hidden pieces reads as the same document written without them.
TEST(RtfHiddenTextTest, RunsAroundHiddenTextKeepTheirColourAndTablesTheirCells) {
    // The empty entry before the first semicolon is colour 0, so \cf1 is red and \cf2 is blue.
    const QByteArray colours = "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    const QByteArray row = "\\trowd\\cellx1000\\cellx2000\\pard\\intbl ";
    QTextDocument hidden;
    // The hidden run changes the colour to \cf2 inside its own group, so " red" after it must be
    // red again. One space after a control word belongs to the word, so the two blue runs join as
    // "blueblue".
    ASSERT_TRUE(RtfReader::read(
        "{\\rtf1" + colours + "{\\cf1 red{\\v\\cf2 SECRET} red}\\cf2 blue\\v SECRET\\v0 blue\\par" +
            row + "A{\\v SECRET}\\cell{\\v SECRET}\\cell\\row\\pard After}",
        hidden));
    QTextDocument without;
    ASSERT_TRUE(RtfReader::read("{\\rtf1" + colours + "{\\cf1 red red}\\cf2 blueblue\\par" + row +
                                    "A\\cell\\cell\\row\\pard After}",
                                without));
    EXPECT_EQ(hidden.toHtml(), without.toHtml());

    const auto colourAt = [&hidden](int position) {
        QTextCursor cursor(&hidden);
        // A cursor reports the format of the character before it, so it is placed one position
        // further on.
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    };
    ASSERT_TRUE(hidden.toPlainText().startsWith("red redblueblue\n"));
    // "red red" fills positions 0 to 6 and "blueblue" positions 7 to 14.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(colourAt(i), QColor(Qt::red)) << i;
    for (int i = 7; i < 15; ++i)
        EXPECT_EQ(colourAt(i), QColor(Qt::blue)) << i;

    // A table is a child frame of the root frame, so it is picked out of the frames by its type.
    QTextTable* table = nullptr;
    for (QTextFrame* frame : hidden.rootFrame()->childFrames())
        if (auto* found = qobject_cast<QTextTable*>(frame)) table = found;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 1);
    ASSERT_EQ(table->columns(), 2) << "a cell of hidden text only stays a cell";
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), "A");
    // The cell that held nothing but hidden text must be there and be empty; if it were dropped,
    // the row would lose its second column.
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "");
    EXPECT_EQ(hidden.lastBlock().text(), "After");
}

TEST(RtfHiddenTextTest, CopyingTheViewsTextLeavesHiddenTextOut) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("hidden.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // After \v0 come two spaces: the first ends the control word and the second is text, which
    // gives "Red run".
    file.write("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}Plain{\\v SECRET} text\\par"
               "{\\cf1 Red\\v SECRET\\v0  run}\\par" +
               picture(Qt::blue) + "{\\v SECRET} picture}");
    file.close();
    RichTextView view;
    view.Move(0, 0, 6000, 3000);
    view.show();
    ASSERT_TRUE(view.LoadFile(path));
    view.editor()->selectAll();
    view.editor()->copy();
    const QString copied = QGuiApplication::clipboard()->text();
    // The picture is copied as its placeholder character, and the hidden text beside it leaves no
    // gap.
    EXPECT_EQ(copied, "Plain text\nRed run\n" + kObject + " picture");
}

} // namespace
} // namespace korvane
