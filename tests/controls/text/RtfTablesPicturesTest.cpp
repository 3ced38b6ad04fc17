/*
 * Feeds RTF text to RtfReader::read and checks the QTextDocument it fills: tables with their
 * cells, widths and alignment, and pictures with their shown size and pixels. The helpers go from
 * the document back to plain values: tables are taken from the root frame, and pictures are found
 * as image formats in the text, whose names then lead to the stored images. Input is built in
 * memory, as PNG, bitmap and metafile bytes written out in hex or as raw binary data. Most cases
 * sit in tables of name, input and expected result, and each case gets a new document, so none
 * depends on the one before. Sizes in the RTF are in twips, 15 to a pixel, which ties the numbers
 * in the input to those expected.
 */
#include "controls/text/RtfPicture.h"
#include "controls/text/RtfReader.h"
#include "graphics/MetafileReader.h"
#include "support/MetafileBuilder.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// Looks only at direct children of the root frame, so a table nested in another would not be
// listed. The cast gives null for a frame that is no table, which drops it. The document owns the
// tables, so the pointers hold only while it lives.
std::vector<QTextTable*> tablesOf(QTextDocument& document) {
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
    return tables;
}

// Selects from the first to the last position of the cell and reads the selection. A break between
// paragraphs comes back as QChar::ParagraphSeparator, not as a newline, and expected texts must be
// written that way.
QString cellText(QTextTable* table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// The pictures of the document in their order, as the text shows them.
std::vector<QTextImageFormat> pictureFormatsOf(QTextDocument& document) {
    // Walking the blocks also passes through those inside table cells. The format carries the size
    // at which the text shows the picture, which can differ from the size of the stored image.
    std::vector<QTextImageFormat> formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) formats.push_back(format.toImageFormat());
        }
    }
    return formats;
}

// The pictures of the document in their order: the image each names.
std::vector<QImage> picturesOf(QTextDocument& document) {
    // Gives one entry for each image format, in the same order. If the document holds no image
    // under a name, the entry is a null QImage, so the count alone does not prove that a picture
    // was decoded.
    std::vector<QImage> pictures;
    for (const QTextImageFormat& format : pictureFormatsOf(document))
        pictures.push_back(
            document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>());
    return pictures;
}

// The picture's middle pixel is the colour, within what smoothing changes.
void expectMiddleColour(const QImage& picture, QColor colour) {
    // Integer division picks the pixel: a 3 x 2 picture is read at (1, 1). Alpha is not compared.
    const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_NEAR(middle.red(), colour.red(), 8);
    EXPECT_NEAR(middle.green(), colour.green(), 8);
    EXPECT_NEAR(middle.blue(), colour.blue(), 8);
}

QByteArray hex(const QByteArray& bytes) {
    return bytes.toHex();
}

// PNG keeps colours exactly and the image has no transparency, so a picture shown at its own size
// must give back the very colour passed in.
QByteArray png(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each cellx gives the right edge of a cell, counted from the left of the table, so the edges
// 1440, 2880 and 4320 make three cells of 1440 twips. The second row repeats the edges with fewer
// borders, and B1 is bold within a group of its own.
const QByteArray kTwoRows =
    "\\trowd\\trgaph108\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\cellx1440\\cellx2880\\cellx4320"
    "\\pard\\intbl A1\\cell {\\b B1}\\cell C1\\cell\\row"
    "\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx1440\\cellx2880\\cellx4320"
    "\\pard\\intbl A2\\cell B2\\cell C2\\cell\\row";

} // namespace

TEST(RtfTablesTest, RowsAndCellsBecomeATableBetweenTheParagraphsAroundIt) {
    QTextDocument document;
    // The pard after the last row ends the in-table state, so the centred paragraph has to land
    // behind the table and not in another cell.
    ASSERT_TRUE(RtfReader::read("{\\rtf1 Before\\par " + kTwoRows + "\\pard\\qc After the table.}",
                                document));
    const auto tables = tablesOf(document);
    ASSERT_EQ(tables.size(), 1u);
    QTextTable* table = tables.front();
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 3);
    const char* expected[2][3] = {{"A1", "B1", "C1"}, {"A2", "B2", "C2"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cellText(table, r, c), expected[r][c]) << r << "," << c;
    // A cursor reports the format of the character before it. At the start of the cell that would
    // not be the B, so the cursor first moves past it.
    QTextCursor inB1 = table->cellAt(0, 1).firstCursorPosition();
    inB1.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(inB1.charFormat().fontWeight(), QFont::Bold) << "formatting inside a cell stays";

    const QTextTableFormat format = table->format();
    EXPECT_GT(format.border(), 0) << "the cells have borders";
    // The widths are counted before the first is read, as the index below needs a list that is not
    // empty. 1440 twips / 15 = 96 pixels.
    ASSERT_EQ(format.columnWidthConstraints().size(), 3);
    EXPECT_DOUBLE_EQ(format.columnWidthConstraints()[0].rawValue(), 96.0) << "1440 twips";

    EXPECT_EQ(document.begin().text(), "Before");
    const QTextBlock last = document.lastBlock();
    EXPECT_EQ(last.text(), "After the table.");
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(QTextCursor(last).currentTable(), nullptr);
    // The centring comes after the rows in the input, so a reader that applied it to paragraphs
    // already built would show up here.
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignLeft)
        << "the cells keep their own alignment, not that of the paragraph after the table";
}

TEST(RtfTablesTest, TablesAsWritersArrangeThem) {
    // The expected rows and columns serve twice: as the size of the table and, less one, as the
    // place of the cell whose text is compared with lastCell.
    struct Case {
        const char* name;
        QByteArray rtf;
        int rows;
        int columns;
        bool borders;
        QString lastCell;
    };
    // The number of cells comes from the cell marks where they exceed the definition: one cellx
    // with the cells p, q and r still makes three columns. In the case of a narrow row before a
    // wider one, the first row has three cells and the second four, so the table must grow to four
    // columns and g stands in the last.
    const Case cases[] = {
        {"at the very start, without borders",
         "{\\rtf1\\trowd\\cellx2000\\cellx4000\\intbl x\\cell y\\cell\\row\\pard z}", 1, 2, false,
         "y"},
        {"row defined after its cells",
         "{\\rtf1\\pard\\intbl a\\cell b\\cell{\\trowd\\clbrdrb\\brdrs\\cellx1000\\cellx2000\\row}"
         "\\pard after}",
         1, 2, true, "b"},
        {"more cells than defined",
         "{\\rtf1\\trowd\\cellx1000\\intbl p\\cell q\\cell r\\cell\\row}", 1, 3, false, "r"},
        {"paragraphs inside a cell",
         "{\\rtf1\\trowd\\cellx3000\\intbl one\\par two\\cell\\row\\pard}", 1, 1, false,
         QString("one") + QChar(QChar::ParagraphSeparator) + "two"},
        {"rows continued without a new definition",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\intbl c\\cell "
         "d\\cell\\row}",
         2, 2, false, "d"},
        {"a row defined after its cells with fewer cells, then a wider row",
         "{\\rtf1\\intbl a\\cell b\\cell c\\cell{\\trowd\\cellx1000\\row}\\intbl d\\cell "
         "e\\cell f\\cell g\\cell\\row}",
         2, 4, false, "g"},
        // The cell mark alone makes the row; the text before it was read as text already.
        {"a cell mark without a row", "{\\rtf1 lone\\cell}", 1, 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        ASSERT_TRUE(RtfReader::read(c.rtf, document));
        const auto tables = tablesOf(document);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables.front()->rows(), c.rows);
        EXPECT_EQ(tables.front()->columns(), c.columns);
        // Only whether there is a border is compared, not its width.
        EXPECT_EQ(tables.front()->format().border() > 0, c.borders);
        EXPECT_EQ(cellText(tables.front(), c.rows - 1, c.columns - 1), c.lastCell);
        // The text engine writes past a list of widths shorter than the table when it adds a
        // column: the table has a width for every column, or none.
        const auto widths = tables.front()->format().columnWidthConstraints();
        EXPECT_TRUE(widths.isEmpty() || widths.size() == c.columns) << widths.size();
    }
}

TEST(RtfTablesTest, LongDocumentKeepsItsTableAndTheTextAfterIt) {
    // Long enough to be read on a thread of its own while it is built.
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 4000; ++i)
        rtf += "Line " + QByteArray::number(i) + " of the licence text.\\par ";
    // The picture is decoded on the reading thread, the document built on this one.
    rtf += kTwoRows + "\\pard\\qr The end.{\\pict\\pngblip " + hex(png(6, 6, Qt::red)) + "}}";
    QTextDocument document;
    ASSERT_TRUE(RtfReader::read(rtf, document));
    const auto tables = tablesOf(document);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(cellText(tables.front(), 1, 2), "C2");
    EXPECT_EQ(document.findBlockByNumber(3999).text(), "Line 3999 of the licence text.");
    // An image takes up one character in the text, the object replacement character, so it follows
    // the full stop directly.
    EXPECT_EQ(document.lastBlock().text(), QString("The end.") + QChar::ObjectReplacementCharacter);
    ASSERT_EQ(picturesOf(document).size(), 1u);
    EXPECT_EQ(picturesOf(document).front().size(), QSize(6, 6));
    EXPECT_EQ(document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

TEST(RtfPicturesTest, PicturesOfEachKindBecomeImagesInTheText) {
    using namespace korvane::test;
    // The builders take colours as 0xRRGGBB: 0x0000FF has to come out blue. A reader that mixed up
    // the order of red and blue would fail the colour check. The rectangle fills the whole window,
    // so the middle pixel lies inside it.
    const QByteArray wmf = WmfBuilder(QRect(), 0, false)
                               .window(QRect(0, 0, 100, 100))
                               .solidBrush(0x0000FF)
                               .select(0)
                               .rectangle(QRect(0, 0, 100, 100))
                               .bytes();
    // An enhanced metafile gives its frame in hundredths of a millimetre: 1270 is 12.7 mm or half
    // an inch, which is 48 pixels at 96 to the inch. The rectangle of 48 x 48 fills it.
    const QByteArray emf = EmfBuilder(QRect(0, 0, 1270, 1270))
                               .solidBrush(1, 0x00FF00)
                               .select(1)
                               .rectangle(QRect(0, 0, 48, 48))
                               .bytes();
    struct Case {
        const char* name;
        QByteArray picture;
        QSize size;
        QColor colour;
    };
    // A goal size wins over the picture's own: 600 x 300 twips / 15 gives 40 x 20 pixels from a
    // PNG of 8 x 4. A scale of 50 percent halves 8 x 4 to 4 x 2. After bin come the stated number
    // of raw bytes, which may include braces, so they must be counted and not parsed. The shape
    // picture is red and its alternative yellow, so the colour tells which one was taken.
    const Case cases[] = {
        {"PNG at its own size", "{\\pict\\pngblip\\picw8\\pich4 " + hex(png(8, 4, Qt::red)) + "}",
         QSize(8, 4), Qt::red},
        {"PNG at its goal size",
         "{\\pict\\pngblip\\picwgoal600\\pichgoal300 " + hex(png(8, 4, Qt::red)) + "}",
         QSize(40, 20), Qt::red},
        {"scaled JPEG-less PNG",
         "{\\pict\\pngblip\\picscalex50\\picscaley50 " + hex(png(8, 4, Qt::red)) + "}", QSize(4, 2),
         Qt::red},
        {"bitmap without file header",
         "{\\pict\\dibitmap0\\picw3\\pich2 " + hex(dib24(3, 2, 0xFFFF00)) + "}", QSize(3, 2),
         Qt::yellow},
        {"16-bit metafile at its goal size",
         "{\\pict\\wmetafile8\\picw2540\\pich2540\\picwgoal480\\pichgoal480 " + hex(wmf) + "}",
         QSize(32, 32), Qt::blue},
        {"enhanced metafile at its frame size", "{\\pict\\emfblip " + hex(emf) + "}", QSize(48, 48),
         Qt::green},
        {"binary data",
         "{\\pict\\pngblip\\bin" + QByteArray::number(png(2, 2, Qt::red).size()) + " " +
             png(2, 2, Qt::red) + "}",
         QSize(2, 2), Qt::red},
        {"shape picture with its older alternative",
         "{\\*\\shppict{\\pict\\pngblip " + hex(png(5, 5, Qt::red)) +
             "}}{\\nonshppict{\\pict\\dibitmap0 " + hex(dib24(5, 5, 0xFFFF00)) + "}}",
         QSize(5, 5), Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        ASSERT_TRUE(RtfReader::read("{\\rtf1 Logo: " + c.picture + " after}", document));
        // Exactly one replacement character between the words shows that no picture data leaked
        // into the text and that the alternative added no second picture.
        EXPECT_EQ(document.toPlainText(),
                  QString("Logo: ") + QChar::ObjectReplacementCharacter + " after");
        const auto pictures = picturesOf(document);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures.front().size(), c.size);
        expectMiddleColour(pictures.front(), c.colour);
    }
}

// A metafile is drawn at the size the text shows it at, never larger than the screen: a file of
// a hundred bytes whose frame is huge costs no more than a screenful of pixels, and the text
// still shows it at the size the document gives it, scaled up where that is larger.
TEST(RtfPicturesTest, AMetafileIsDrawnAtItsShownSizeBoundedByTheScreen) {
    using namespace korvane::test;
    const QByteArray hugeWmf = WmfBuilder(QRect(0, 0, 32767, 32767), 1)
                                   .solidBrush(0x0000FF)
                                   .select(0)
                                   .rectangle(QRect(0, 0, 32767, 32767))
                                   .bytes();
    // The frame of 1000000000 hundredths of a millimetre comes to about 37795275 pixels at 96 to
    // the inch, which is the side of the rectangle drawn.
    const QByteArray hugeEmf = EmfBuilder(QRect(0, 0, 1000000000, 1000000000))
                                   .solidBrush(1, 0x00FF00)
                                   .select(1)
                                   .rectangle(QRect(0, 0, 37795275, 37795275))
                                   .bytes();
    const QSize screen = MetafileReader::shownBound();
    // If the screen bound were not below the largest side, the cases at the frame's size could not
    // tell the two limits apart.
    ASSERT_LT(screen.width(), RtfPicture::kMaxSide) << "the bound must lie below the largest side";
    struct Case {
        const char* name;
        QByteArray picture;
        QSize shown;
        QColor colour;
    };
    // Without a goal, both huge frames are cut to kMaxSide on each side. With one, the goal
    // decides: 45000 x 3000 twips make 3000 x 200 pixels, and 3750 x 2250 make 250 x 150.
    const Case cases[] = {
        {"16-bit metafile at its frame's size", "{\\pict\\wmetafile8 " + hex(hugeWmf) + "}",
         QSize(RtfPicture::kMaxSide, RtfPicture::kMaxSide), Qt::blue},
        {"enhanced metafile at its frame's size", "{\\pict\\emfblip " + hex(hugeEmf) + "}",
         QSize(RtfPicture::kMaxSide, RtfPicture::kMaxSide), Qt::green},
        {"enhanced metafile at a goal wider than the screen",
         "{\\pict\\emfblip\\picwgoal45000\\pichgoal3000 " + hex(hugeEmf) + "}", QSize(3000, 200),
         Qt::green},
        {"enhanced metafile at a small goal",
         "{\\pict\\emfblip\\picwgoal3750\\pichgoal2250 " + hex(hugeEmf) + "}", QSize(250, 150),
         Qt::green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        ASSERT_TRUE(RtfReader::read("{\\rtf1 a" + c.picture + "b}", document));
        const auto formats = pictureFormatsOf(document);
        ASSERT_EQ(formats.size(), 1u);
        // The format holds the shown size, while the stored image below may have fewer pixels. The
        // two are checked apart for that reason.
        EXPECT_EQ(QSizeF(formats.front().width(), formats.front().height()), QSizeF(c.shown));
        const QImage drawn = picturesOf(document).front();
        EXPECT_EQ(drawn.size(), MetafileReader::drawingSize(c.shown));
        EXPECT_LE(drawn.width(), screen.width());
        EXPECT_LE(drawn.height(), screen.height());
        expectMiddleColour(drawn, c.colour);
    }
}

// The hex of objdata must neither reach the text nor become a picture; only the picture in the
// result group shows. Its size is that of the PNG, 6 x 3, and not the 8 x 8 pixels that objw120
// and objh120 would give.
TEST(RtfPicturesTest, AnEmbeddedObjectShowsItsResultPicture) {
    QTextDocument document;
    ASSERT_TRUE(RtfReader::read(
        "{\\rtf1 Object: {\\object\\objemb\\objw120\\objh120{\\*\\objclass Paint.Picture}"
        "{\\*\\objdata 01050000020000000e000000}{\\result{\\pict\\pngblip\\picw6\\pich3 " +
            hex(png(6, 3, Qt::red)) + "}}} end.}",
        document));
    EXPECT_EQ(document.toPlainText(),
              QString("Object: ") + QChar::ObjectReplacementCharacter + " end.");
    const auto pictures = picturesOf(document);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front().size(), QSize(6, 3));
    EXPECT_EQ(pictures.front().pixelColor(3, 1), QColor(Qt::red));
}

TEST(RtfPicturesTest, PicturesThatCannotBeShownLeaveTheTextAlone) {
    // The stated length is true and the bytes are really there, so only the limit, passed by 10
    // bytes, can be the reason to refuse the data.
    QByteArray huge = "{\\pict\\pngblip\\bin" + QByteArray::number(RtfPicture::kMaxDataBytes + 10) +
                      " " + QByteArray(RtfPicture::kMaxDataBytes + 10, 'x') + "}";
    // The bitmap header states 65535 x 65535 pixels and no rows follow it. In the last entry the
    // hex of a PNG, which begins with 89504e47, loses its first digit and gets other characters in
    // front, so its signature no longer reads as one.
    const QByteArray cases[] = {
        "{\\pict\\pngblip 0102030405}",                      // not a PNG
        "{\\pict\\macpict " + hex(png(2, 2, Qt::red)) + "}", // a kind not read
        "{\\pict\\dibitmap0 28000000ffff0000ffff0000}",      // a header without rows
        "{\\pict\\wmetafile8 d7cdc69a}",                     // a metafile cut short
        "{\\pict\\pngblip\\bin99999999 ab}",                 // binary data beyond the input
        huge,                                                // data above the limit
        "{\\pict\\pngblip z9q" + hex(png(1, 1, Qt::red)).mid(1) + "}", // digits out of step
    };
    for (const QByteArray& picture : cases) {
        // The trace is cut to 40 characters because one of the inputs is larger than
        // kMaxDataBytes.
        SCOPED_TRACE(picture.left(40).constData());
        QTextDocument document;
        ASSERT_TRUE(RtfReader::read("{\\rtf1 a" + picture + "b}", document));
        EXPECT_TRUE(picturesOf(document).empty());
        // The b may be missing: a binary length beyond the input can swallow everything after it,
        // the closing text included.
        EXPECT_TRUE(document.toPlainText() == "ab" || document.toPlainText() == "a")
            << document.toPlainText().left(40).toStdString();
    }
}

} // namespace korvane

namespace korvane {

TEST(RtfPicturesTest, MetafileTextIsDrawnWithTheApplicationsFonts) {
    using namespace korvane::test;
    // The frame of 5082 x 1271 hundredths of a millimetre is about 192 x 48 pixels at 96 to the
    // inch, room enough for the word.
    const QByteArray emf = EmfBuilder(QRect(0, 0, 2541 * 2, 1271))
                               .record(24, {colourRef(0x000000)})
                               .record(18, {1})
                               .text(QPoint(4, 4), "Korvane")
                               .bytes();
    QTextDocument document;
    ASSERT_TRUE(RtfReader::read("{\\rtf1{\\pict\\emfblip " + emf.toHex() + "}}", document));
    const auto pictures = picturesOf(document);
    ASSERT_EQ(pictures.size(), 1u);
    // Counts the pixels that are more than half opaque, each adding one. The limit of 20 is low,
    // so the test does not hang on which font is installed.
    int inked = 0;
    for (int y = 0; y < pictures.front().height(); ++y)
        for (int x = 0; x < pictures.front().width(); ++x)
            inked += pictures.front().pixelColor(x, y).alpha() > 128;
    EXPECT_GT(inked, 20) << "the word leaves ink";
}

} // namespace korvane
