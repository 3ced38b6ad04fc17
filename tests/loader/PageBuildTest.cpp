/*
 * Builds small pages out of hand-written records and checks what the window shows and remembers
 * afterwards. A test first puts pages, images and other members into the project, then opens it
 * and fills the variable and font lists, and only then builds a page by its number. The checks
 * read the window's element arrays and settings, its drawn image, or the message boxes that were
 * recorded. Many tests build several pages in a row on the same window, because what one page
 * leaves behind for the next is what they are about.
 */
#include "core/ExtractionFolder.h"
#include "core/PlatformServices.h"
#include "core/SequentialReader.h"
#include "loader/PageBackground.h"
#include "loader/PageBuilder.h"
#include "loader/WindowState.h"
#include "runtime/PageSurface.h"

#include "support/RecordingServices.h"
#include "support/ui/ProjectPageTest.h"
#include "windows/WindowCapture.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Makes a full label record of fourteen fields. Left comes before Top, but height (300) before
// width (1500). The last three fields are the font style code 3, which is bold, then the colour
// 255 with alignment 2, then size 12, the font name and the underline flag. Tests rely on these
// fixed values, so a change here shows up in LabelRecords.
QString label(int index, const QString& caption, int left = 150, int top = 150,
              const QString& tag = {}) {
    return record({"obj2", QString::number(index), caption, QString::number(left),
                   QString::number(top), "300", "1500", tag, "1", "tip " + caption, "16777215", "3",
                   "255**qk**2", "12**qk**DejaVu Sans**qk**True**qk**0"});
}

// Makes the record that sets up the window itself. The caption field holds six parts: part 0 is
// the caption, part 4 the transition "wl" and part 5 an empty background member. In `looks`, part
// 0 is the background colour and part 1 the opacity. `size` is the page's height, and `kind` goes
// into field 13.
QString windowRecord(const QString& kind, const QString& size = "6000",
                     const QString& width = "9000", const QString& looks = "16777215**qk**255") {
    return record({"Form", "Caption " + kind + "**qk****qk****qk****qk**wl**qk**", looks, "30",
                   "60", size, width, "", "", "0", "", "0", kind});
}

class PageBuildTest : public ProjectPageTest {
  protected:
    // Returns void because ASSERT_TRUE leaves the function it stands in. A failure therefore ends
    // this helper and marks the test as failed.
    void open() { ASSERT_TRUE(openProject()); }
    bool build(const QString& page) { return buildPage(page); }
};

} // namespace

TEST_F(PageBuildTest, PagesReplaceEachOtherAndUnknownCodesArePassedOver) {
    project.page("1", {windowRecord("0"), label(1, "one"), label(2, "two")});
    // The codes are compared with their case, so "OBJ2" makes no label. The good label stands
    // last, so its presence shows that reading went on past the records before it.
    project.page("2", {record({"OBJ2", "1", "wrong case"}), record({"", "1"}), record({"zzz"}),
                       record({"txt", "1", "a kind not built yet"}), label(1, "after")});
    project.page("3", {});
    open();

    ASSERT_TRUE(build("1"));
    // The count includes element 0, the template: labels 1 and 2 make three.
    EXPECT_EQ(window.labels.count(), 3);
    EXPECT_EQ(window.labels(2)->Caption(), "two");
    ASSERT_TRUE(build("2"));
    EXPECT_EQ(window.labels.count(), 2);
    EXPECT_EQ(window.labels(1)->Caption(), "after");
    EXPECT_EQ(window.labels(2), nullptr);
    ASSERT_TRUE(build("3")) << "a page without records is a page";
    EXPECT_EQ(window.labels.count(), 1);
    EXPECT_TRUE(QDir(ExtractionFolder::path()).entryList(QDir::Files).isEmpty())
        << "the page file's copy is deleted after the build";
}

// The screen shows no trace of the old page's objects once the next page is drawn: what the
// window put on the screen is the new page drawn anew.
TEST_F(PageBuildTest, NothingOfTheOldPageStaysOnTheScreen) {
    project.page("1", {windowRecord("0"), label(1, "one"), label(2, "two", 1800, 900),
                       label(3, "three", 3000, 2400)});
    project.page("2", {windowRecord("0"), label(1, "moved", 600, 3000)});
    open();
    window.show();
    // Going to page 2 and back covers both a page with fewer objects than the one before it and a
    // page with more.
    for (const char* page : {"1", "2", "1"}) {
        ASSERT_TRUE(build(page));
        QCoreApplication::processEvents();
        // The frame is what the window has already put on the screen, so the pending paint events
        // must have run first. It is copied before the window is drawn again for the comparison.
        const QImage shown = WindowCapture::lastFrame(window).copy();
        ASSERT_FALSE(shown.isNull());
        // Images of different formats never compare equal in Qt, so both sides are brought to
        // RGB32 first.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  WindowCapture::captureFormClient(&window).convertToFormat(QImage::Format_RGB32))
            << page;
    }
}

// A page file too large to read is refused with a message before the old page goes, so the
// page on screen stays and keeps working; the copy is not left behind. It used to be refused
// without a word.
TEST_F(PageBuildTest, APageFileTooLargeToReadIsRefusedWithAMessage) {
    RecordingServices services;
    // Declared after `services`, so it is destroyed first and the recorder outlives the time it is
    // installed.
    const ScopedServices installed(services);
    project.page("1", {label(1, "one"), label(2, "two")});
    QByteArray huge = (label(1, "huge") + "\r\n").toLatin1();
    // The field of y's alone is as long as the limit, so the quotes, the other field and the label
    // before it push the file over. The label comes first and is valid, so a build that began
    // before checking the size would have changed the old page.
    huge += "\"zzz\",\"" + QByteArray(SequentialReader::kMaxFileBytes, 'y') + "\"\r\n";
    project.member("sys2 .esr", huge);
    open();
    ASSERT_TRUE(build("1"));
    EXPECT_FALSE(build("2"));
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Oops! Page too large");
    EXPECT_TRUE(services.boxes[0].prompt.contains("(2)")) << services.boxes[0].prompt.toStdString();
    EXPECT_EQ(services.boxes[0].style, MsgBox::Critical);
    EXPECT_EQ(window.labels.count(), 3) << "the old page stays";
    EXPECT_EQ(window.labels(2)->Caption(), "two");
    EXPECT_TRUE(QDir(ExtractionFolder::path()).entryList(QDir::Files).isEmpty());
}

// Index 2 is left unused on purpose. Clearing that stopped at the first missing index would leave
// label 3 on the window, while only element 0 may remain.
TEST_F(PageBuildTest, ElementsPastAGapAreClearedToo) {
    project.page("1", {label(1, "one"), label(3, "three")});
    project.page("2", {});
    open();
    ASSERT_TRUE(build("1"));
    EXPECT_NE(window.labels(3), nullptr);
    ASSERT_TRUE(build("2"));
    EXPECT_EQ(window.labels(3), nullptr);
    EXPECT_EQ(window.labels.count(), 1);
}

TEST_F(PageBuildTest, PageNumbersAreTextsAndMissingPagesEndTheBuild) {
    project.page("02", {label(1, "zero two")});
    project.page("1", {label(1, "one")});
    open();
    ASSERT_TRUE(build("1"));
    ASSERT_TRUE(build("02"));
    EXPECT_EQ(window.labels(1)->Caption(), "zero two");
    // Unlike a file that is too large, a missing page is found out only after the old page has
    // been cleared, so just the template is left.
    EXPECT_FALSE(build("2")) << "\"2\" is another member than \"02\"";
    EXPECT_EQ(window.labels.count(), 1) << "the old page is cleared before the build ends";
    EXPECT_EQ(window.windowStateCode.Text(), "0");
}

TEST_F(PageBuildTest, LabelRecords) {
    project.dataFile("visitor.txt", "unused");
    project.page("1", {label(1, "Hello <var>who</var>", 300, 450, "jump***Sepa***2"),
                       record({"obj2", "2", "<var>spot</var>", "0", "0", "600", "600", "click", "0",
                               "", "255", "9", "bad", "10"}),
                       record({"obj2", "3", "<Hot-Spot>", "0", "0", "600", "600", "", "1", "",
                               "255", "4", "65280**qk**1", "8**qk**No Such Font**qk**0**qk**0"})});
    open();
    // An entry is the variable's name, then #ver#, then its value. The entries must be there
    // before the build, which puts the values into the captions.
    window.variableList.AddItem("who#ver#World");
    window.variableList.AddItem("spot#ver#<Hot-Spot>");
    // Listed in small letters while the record says "DejaVu Sans": the font is found regardless of
    // case, and the label gets the name as the record spells it.
    window.installedFonts.AddItem("dejavu sans");
    ASSERT_TRUE(build("1"));

    Label& first = *window.labels(1);
    EXPECT_EQ(first.Caption(), "Hello World");
    EXPECT_EQ(first.Left(), 300);
    EXPECT_EQ(first.Top(), 450);
    EXPECT_EQ(first.Height(), 300);
    EXPECT_EQ(first.Width(), 1500);
    // The tag keeps its separators; it is stored whole and not cut into parts here.
    EXPECT_EQ(first.Tag(), "jump***Sepa***2");
    EXPECT_EQ(first.BackStyle(), 1);
    // Variables are replaced in the caption but not in the tip, which keeps its <var> text.
    EXPECT_EQ(first.ToolTipText(), "tip Hello <var>who</var>");
    EXPECT_EQ(first.BackColor(), 16777215);
    EXPECT_EQ(first.ForeColor(), 255);
    EXPECT_EQ(first.Alignment(), 2);
    EXPECT_TRUE(first.FontBold());
    EXPECT_FALSE(first.FontItalic());
    EXPECT_EQ(first.FontSize(), 12);
    EXPECT_EQ(first.FontName(), "DejaVu Sans");
    EXPECT_TRUE(first.FontUnderline());
    EXPECT_TRUE(first.Visible());

    Label& second = *window.labels(2);
    // The marker is looked for after the variables are replaced: <var>spot</var> becomes
    // <Hot-Spot>, and that empties the caption.
    EXPECT_EQ(second.Caption(), "") << "a variable holding the marker makes a hot spot too";
    EXPECT_EQ(second.BackStyle(), 0);
    EXPECT_EQ(second.ForeColor(), 0) << "a colour that does not convert keeps element 0's";
    EXPECT_FALSE(second.FontBold()) << "code 9 leaves bold and italic as they were";
    // The font field is just "10", so the size is applied although no name part follows it.
    EXPECT_EQ(second.FontSize(), 10);
    EXPECT_EQ(second.FontName(), "Arial") << "the template's font name stays";

    Label& third = *window.labels(3);
    EXPECT_EQ(third.Caption(), "");
    // Style code 4 sets both bold and italic, where code 3 on the first label set bold alone.
    EXPECT_TRUE(third.FontBold());
    EXPECT_TRUE(third.FontItalic());
    EXPECT_EQ(third.ForeColor(), 65280);
    EXPECT_EQ(third.Alignment(), 1);
    EXPECT_EQ(third.FontName(), "Arial") << "a font that is not installed is not applied";
}

TEST_F(PageBuildTest, PageAndWindowRecords) {
    project.page("1",
                 {windowRecord("1", "6000", "9000", "16711680**qk**200**qk**5**qk**128**qk**0"),
                  record({"Label3", "0", "", "120", "5700", "240", "8000", "3000",
                          "open***code***more", "150", "165", "1800", "255", "0**qk**11"})});
    project.page("2", {record({"Form", "Only a caption"})});
    open();
    // Gives the build something to replace, so the empty name checked below must come from the
    // record.
    window.setBackgroundMember("previous.bmp");
    ASSERT_TRUE(build("1"));
    EXPECT_EQ(window.Caption(), "Caption 1");
    EXPECT_EQ(window.transitionCode.Text(), "wl");
    EXPECT_EQ(window.backgroundMember(), "") << "six parts: the background member is part 5";
    EXPECT_EQ(window.BackColor(), 16711680);
    EXPECT_EQ(window.opacityText(), "200");
    EXPECT_EQ(window.hoverPicture().Top(), 30) << "field 4 is the hover picture's Top";
    // This record gives Top before Left, the reverse of the order in a label record.
    EXPECT_EQ(window.hoverPicture().Left(), 60);
    EXPECT_EQ(window.pageHeight(), 6000);
    EXPECT_EQ(window.pageWidth(), 9000);
    EXPECT_EQ(window.windowKind.Text(), "1");
    // One Label3 record sets several things: the status line's place, colour and font size, the
    // movie frame's width in field 8 (3000), the opening script in field 9 and the hover picture's
    // width in field 12 (1800).
    EXPECT_EQ(window.openingScript(), "open***code***more");
    EXPECT_EQ(window.statusLine().Left(), 120);
    EXPECT_EQ(window.statusLine().Width(), 8000);
    EXPECT_EQ(window.statusLine().ForeColor(), 255);
    EXPECT_EQ(window.statusLine().FontSize(), 11);
    EXPECT_EQ(window.movieFrame().Width(), 3000);
    EXPECT_EQ(window.hoverPicture().Width(), 1800);

    // Page 1 emptied the name, so it is set again to show that a caption without part 5 leaves it
    // alone. The transition is the exception: a missing part 4 clears it.
    window.setBackgroundMember("kept.bmp");
    ASSERT_TRUE(build("2"));
    EXPECT_EQ(window.Caption(), "Only a caption");
    EXPECT_EQ(window.transitionCode.Text(), "") << "no transition without part 4";
    EXPECT_EQ(window.backgroundMember(), "kept.bmp");
    EXPECT_EQ(window.opacityText(), "200") << "a page without the part keeps the opacity text";
    EXPECT_EQ(window.openingScript(), "open***code***more")
        << "a page without Label3 keeps the script";
}

TEST_F(PageBuildTest, WindowKindsSizesAndOpacity) {
    project.page("1", {windowRecord("0", "6000", "9000", "0**qk**255")});
    project.page("2", {windowRecord("2", "4500", "6000", "0**qk**128")});
    project.page("3", {windowRecord("3", "3000", "3000", "0**qk**")});
    open();
    // A frame measured earlier is stale: a bordered page measures the frame as it is now (none
    // on this platform), so its client area is the page's size.
    window.setFrameMetrics(60, 300);

    ASSERT_TRUE(build("1"));
    // For kind 0 the page's size is the size of the whole window; for kind 2 below it is the size
    // of the client area inside the border.
    EXPECT_EQ(window.Width(), 9000);
    EXPECT_EQ(window.Height(), 6000);
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);

    ASSERT_TRUE(build("2"));
    EXPECT_EQ(window.ScaleWidth(), 6000);
    EXPECT_EQ(window.ScaleHeight(), 4500);
    EXPECT_EQ(window.borderWidth(), (window.Width() - window.ScaleWidth()) / 2);
    // 128 of 255 is about 0.502. The tolerance of 0.01 leaves room for rounding to steps of 1/255,
    // which are about 0.004 each.
    EXPECT_NEAR(window.windowOpacity(), 128 / 255.0, 0.01);
    EXPECT_EQ(window.windowCentred.Text(), "1") << "a bordered window is centred once";

    ASSERT_TRUE(build("3"));
    // The page before was half transparent, so full opacity here has to be set by this build.
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0) << "an empty opacity text is opaque again";
    EXPECT_TRUE(window.isVisible()) << "the key-colour page is shown again after its shape step";
}

// A key-colour page cuts the window to its shape; the shape ends with that page, so a later
// page of any other kind shows its whole client area.
TEST_F(PageBuildTest, AKeyColourShapeEndsWithItsPage) {
    project.page("1", {windowRecord("3", "3000", "3000"), label(1, "shaped")});
    project.page("2", {windowRecord("1", "4500", "6000")});
    project.page("3", {windowRecord("0", "4500", "6000")});
    open();
    for (const char* next : {"2", "3"}) {
        SCOPED_TRACE(next);
        // Page 1 is built again in each round, so both following kinds start from a window that
        // really has a shape.
        ASSERT_TRUE(build("1"));
        ASSERT_FALSE(window.mask().isEmpty()) << "the key-colour page has its shape";
        ASSERT_TRUE(build(next));
        EXPECT_TRUE(window.mask().isEmpty());
    }
}

TEST_F(PageBuildTest, ZOrderFile) {
    project.page("1", {label(1, "one"), label(2, "two"), label(3, "three")});
    // Each line is applied in turn; bad lines are skipped and the rest still apply.
    project.member("1psnt.xmz",
                   "lbID1ID0\r\nlbID9ID0\r\nLBID2ID0\r\n\r\nlbID2\r\nlbIDxID0\r\nlbID3ID1\r\n");
    open();
    ASSERT_TRUE(build("1"));
    // The children stand in stacking order, the last one on top. The first line of the file brings
    // label 1 to the front and the last sends label 3 to the back, which gives 3, 2, 1. Between
    // them are an index without a label, a code in the wrong case, an empty line, a missing
    // position and an index that is no number. Had "LBID2ID0" been accepted, label 2 would lie
    // above label 1.
    const QObjectList order = window.children();
    const auto place = [&](int index) { return order.indexOf(window.labels(index)); };
    EXPECT_GT(place(1), place(2)) << "label 1 came to the front";
    EXPECT_LT(place(3), place(2)) << "label 3 went to the back";
}

TEST_F(PageBuildTest, BackgroundTilesFromTheTopLeftCorner) {
    QImage tile(100, 50, QImage::Format_RGB32);
    tile.fill(QColor(10, 200, 30));
    tile.setPixelColor(0, 0, QColor(250, 0, 0)); // marks each tile's corner
    project.memberImage("bg1.bmp", tile, "BMP");
    project.page("1", {windowRecord("0", "3000", "3300")});
    project.page("2", {windowRecord("0", "3000", "3300")});
    open();
    ASSERT_TRUE(build("1"));
    const QImage& drawn = window.image();
    ASSERT_FALSE(drawn.isNull());
    // Tiles are 100 by 50 pixels, so marked corners lie where x is a multiple of 100 and y a
    // multiple of 50.
    for (const QPoint corner : {QPoint(0, 0), QPoint(100, 0), QPoint(200, 50), QPoint(200, 150)})
        EXPECT_EQ(drawn.pixelColor(corner), QColor(250, 0, 0)) << corner.x() << "," << corner.y();
    EXPECT_EQ(drawn.pixelColor(150, 25), QColor(10, 200, 30));

    // The window manager can grow the window after the page was drawn (it maximises it only
    // once asked, after the background step): the tiles cover the new area too.
    window.setMinimumSize(0, 0);
    // Qt keeps a resize within the minimum and maximum size, so both limits are lifted before the
    // window is made larger.
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.resize(520, 330);
    const QImage& grown = window.image();
    // The size is asserted first so that the pixels read below lie inside the image. 520 by 330 is
    // no whole number of tiles, so those at the right and bottom edges are cut.
    ASSERT_EQ(grown.size(), QSize(520, 330));
    for (const QPoint corner : {QPoint(300, 0), QPoint(500, 300), QPoint(0, 250)})
        EXPECT_EQ(grown.pixelColor(corner), QColor(250, 0, 0)) << corner.x() << "," << corner.y();
    // This point lies 50 across and 25 down in the tile that starts at (400, 300), well away from
    // its marked corner.
    EXPECT_EQ(grown.pixelColor(450, 325), QColor(10, 200, 30));

    ASSERT_TRUE(build("2")) << "page 2 has no background member";
    EXPECT_EQ(window.backgroundSource().picture().Type(), Picture::None);
}

TEST_F(PageBuildTest, WindowStateCodes) {
    window.show();
    // The order of the cases matters, as all of them act on one window. "1", "02" and "Text1"
    // follow a "2" and expect state 2 to stay, which shows that these codes change nothing. "6"
    // and "5" go back to state 0 and ask for the backdrop.
    const struct {
        const char* code;
        int state;
        bool backdrop; // the host is asked for the backdrop window
    } cases[] = {
        {"2", 2, false}, {"0", 0, false},  {"6", 0, true},      {"2", 2, false},
        {"1", 2, false}, {"02", 2, false}, {"Text1", 2, false}, {"5", 0, true},
    };
    for (const auto& c : cases) {
        const int shownBefore = host.backdropShown;
        WindowState::apply(host, c.code);
        EXPECT_EQ(window.WindowState(), c.state) << c.code;
        EXPECT_EQ(host.backdropShown - shownBefore, c.backdrop ? 1 : 0) << c.code;
    }
}

TEST_F(PageBuildTest, OptionButtonRecords) {
    project.page(
        "1",
        {record({"opt", "1", "<var>choice</var>", "150", "300", "300", "1800", "act", "", "pick me",
                 "16777215", "3", "255**qk**1", "11**qk**DejaVu Sans**qk**False**qk**0"}),
         record({"opt", "2", "plain", "150", "750", "300", "1800", "", "", "", "x", "9", "7"})});
    open();
    window.variableList.AddItem("choice#ver#Yes please");
    ASSERT_TRUE(build("1"));
    OptionButton& first = *window.optionButtons(1);
    EXPECT_EQ(first.Caption(), "Yes please");
    EXPECT_EQ(first.Tag(), "act");
    EXPECT_EQ(first.ToolTipText(), "pick me");
    EXPECT_TRUE(first.FontBold());
    EXPECT_FALSE(first.FontItalic());
    EXPECT_EQ(first.ForeColor(), 255);
    EXPECT_EQ(first.Alignment(), 1);
    EXPECT_FALSE(first.Value()) << "a record never selects its button";
    EXPECT_TRUE(first.isVisible());
    // The round mark stands at the right of the caption.
    const QImage shot = first.grab().toImage();
    // The record's background colour 16777215 is white, so any pixel of another colour in the
    // column is something drawn on it.
    const auto markColumn = [&](int x) {
        for (int y = 0; y < shot.height(); ++y) {
            if (shot.pixelColor(x, y) != QColor(255, 255, 255)) return true;
        }
        return false;
    };
    EXPECT_TRUE(markColumn(shot.width() - 7));

    OptionButton& second = *window.optionButtons(2);
    // The colour field is only "7", with no second part.
    EXPECT_EQ(second.Alignment(), 0) << "a ForeColor without its alignment part leaves it";
    EXPECT_FALSE(second.FontBold());
}

TEST_F(PageBuildTest, IndexZeroSetsUpTheTemplateWhichOutlivesThePage) {
    project.page("1", {label(0, "template")});
    project.page("2", {});
    open();
    ASSERT_TRUE(build("1"));
    // A record with index 0 loads no new element but changes the template itself, so its caption
    // is still there after the empty page 2 has cleared the rest.
    EXPECT_EQ(window.labels(0)->Caption(), "template");
    ASSERT_TRUE(build("2"));
    ASSERT_NE(window.labels(0), nullptr) << "element 0 is never unloaded";
    EXPECT_EQ(window.labels(0)->Caption(), "template");
}

TEST_F(PageBuildTest, PicturesAreReadStraightFromTheArchiveAndShowWhereNoCopyCanBeWritten) {
    QImage square(8, 8, QImage::Format_ARGB32);
    square.fill(QColor(20, 140, 60, 200));
    // The member names join the page number, a short code and the element's index: "1p1.pic"
    // serves the Image record and "1aap1.pic" the Aap record.
    project.memberImage("1p1.pic", square);
    project.memberImage("1aap1.pic", square);
    project.page("1", {windowRecord("1"),
                       record({"Image", "1", "", "150", "150", "120", "120", "True", "", "", "",
                               "True", "", "0"}),
                       record({"Aap", "1", "Logo", "600", "150", "120", "120", "False", "", "NULL",
                               "", "", "", "3"})});
    open();
    // Where a copy of each picture would go, a folder of its name stands: no copy can be made.
    const QString folder = ExtractionFolder::ensure();
    ASSERT_FALSE(folder.isEmpty());
    for (const char* name : {"1p1.pic", "1aap1.pic"})
        ASSERT_TRUE(QDir(folder).mkpath(name));
    ASSERT_TRUE(build("1"));
    ASSERT_NE(window.pictures(1), nullptr);
    // The width of 8 is that of the stored square, so the picture was really decoded and not just
    // given an element.
    EXPECT_EQ(window.pictures(1)->picture().pixelWidth(), 8);
    ASSERT_NE(window.alphaPictures(1), nullptr);
    EXPECT_NE(window.alphaPictures(1)->ImageType(), 0);
}
