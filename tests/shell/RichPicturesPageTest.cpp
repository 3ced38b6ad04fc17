/*
 * Shows metafile pictures by two routes: as the picture of a page object and as a picture embedded
 * in a rich text file. Both tests take their image from the same generated metafile, add it to the
 * project, open page 1 through the recording fixture and then inspect what the loaded controls
 * hold. The first looks at drawn pixels, the second at the structure of the text document.
 */
#include "RecordingPageTest.h"
#include "controls/pictures/AlphaPicture.h"
#include "controls/text/RichTextView.h"
#include "support/MetafileBuilder.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// A logo as discs carry them: a placeable metafile, a red square on a transparent ground.
QByteArray redSquareLogo() {
    // The square spans 250 to 750 of a 1000-unit window, so the centre of the drawn picture falls
    // inside it and a pixel near the corner falls on the bare ground.
    return WmfBuilder(QRect(0, 0, 1000, 1000), 1000)
        .window(QRect(0, 0, 1000, 1000))
        .solidBrush(0xFF0000)
        .select(0)
        .rectangle(QRect(250, 250, 500, 500))
        .bytes();
}

class RichPicturesPageTest : public RecordingPageTest {
  protected:
    RichPicturesPageTest() : RecordingPageTest("About") {}
};

} // namespace

TEST_F(RichPicturesPageTest, MetafileLogoShowsOnAPictureObject) {
    // The member has to be in the project before open(), which builds the project and loads the
    // window in one go.
    project.member("1aap1.pic", redSquareLogo());
    open({record(
        {"Aap", "1", "Logo", "300", "300", "1440", "1440", "False", "", "NULL", "", "", "", "1"})});
    AlphaPicture* logo = window.alphaPictures(1);
    ASSERT_NE(logo, nullptr);
    const QImage drawn = logo->grabPicture();
    ASSERT_FALSE(drawn.isNull());
    const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    EXPECT_EQ(middle, QColor(Qt::red)) << "the metafile is drawn, not left out";
    EXPECT_EQ(drawn.pixelColor(2, 2).alpha(), 0) << "its ground stays transparent";
}

TEST_F(RichPicturesPageTest, AboutPageShowsItsTableAndLogo) {
    // A picture in RTF carries the bare metafile as hex digits, so mid(22) drops the 22-byte
    // placeable header first. No paragraph break follows the picture, which puts it in the same
    // block as the closing text.
    const QByteArray rtf = "{\\rtf1\\ansi Licence\\par"
                           "\\trowd\\clbrdrt\\brdrs\\cellx2000\\cellx4000\\intbl Name\\cell "
                           "Version\\cell\\row\\intbl Korvane\\cell 1.0\\cell\\row\\pard "
                           "{\\pict\\wmetafile8\\picwgoal720\\pichgoal720 " +
                           redSquareLogo().mid(22).toHex() + "}After the table.}";
    project.dataFile("about.rtf", rtf);
    open({record({"rt", "1", "", "300", "300", "3000", "6000", "Data\\about.rtf", "16777215"})});
    RichTextView* view = window.richTexts(1);
    ASSERT_NE(view, nullptr);
    QTextDocument* document = view->editor()->document();
    EXPECT_NE(document->toPlainText(), "LicenceNameVersionKorvane1.0After the table.");

    QTextTable* table = nullptr;
    // Only direct children of the root frame are looked at, so a table nested in another frame
    // would not be found.
    for (QTextFrame* frame : document->rootFrame()->childFrames())
        if (auto* found = qobject_cast<QTextTable*>(frame)) table = found;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);

    QTextBlock last = document->lastBlock();
    EXPECT_TRUE(last.text().endsWith("After the table."));
    bool logo = false;
    // An image is a fragment of its own within the block, told from text by its character format.
    for (auto it = last.begin(); !it.atEnd(); ++it)
        logo = logo || it.fragment().charFormat().isImageFormat();
    EXPECT_TRUE(logo) << "the logo is an image in the text";
}
