/*
 * Checks how the records of push buttons and candy buttons become controls on a page. Each test
 * writes its pages and archive members into the fixture's project first, then builds, then reads
 * the controls back from the window by the index in the record. Values that are missing or do not
 * convert are expected to leave what the array's template holds, so many expected numbers appear
 * in no record.
 */
#include "core/ExtractionFolder.h"
#include "loader/PageBuilder.h"
#include "runtime/PageSurface.h"

#include "support/ui/ProjectPageTest.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// Style, tip, font and background are passed as text so a test can give values that do not
// convert, such as "x" for a style. The tag holds a separator of its own and must come through
// unsplit.
QString pushButton(const QString& index, const QString& style, const QString& tip,
                   const QString& caption = "Go", const QString& font = "",
                   const QString& back = "255") {
    return record({"obj1", index, caption, "150", "150", "450", "1500", "go***Sepa***2", back,
                   style, font, "", tip, "65280"});
}

// Field 8, `bright`, and the fourth part of `colours` both set the highlight, which lets a test
// see which of them wins.
QString candyButton(const QString& index, const QString& bright, const QString& colours) {
    return record({"MacBT", index, "Candy", "150", "900", "450", "1500", "tag", bright, "2",
                   "11**qk**DejaVu Sans**qk**False**qk**True**qk**False**qk**0", colours,
                   "Candy tip", "255"});
}

class ButtonRecordsTest : public ProjectPageTest {
  protected:
    // Opens the project before building, so pages and members must be written before this call. A
    // failed open returns false without a build.
    bool build(const QString& page) { return openProject() && buildPage(page); }
};

} // namespace

// The tip field carries up to three parts split at #QK#: tooltip, visible, enabled.
// "Tip#QK#True#QK#False" gives the tooltip "Tip" on a visible, disabled button; a part left out
// changes nothing. Style 12 is the highest taken as it stands, 13 and 99 become 0, and text that
// is no number leaves the template's 3.
TEST_F(ButtonRecordsTest, PushButtonsTakeStyleTooltipVisibilityAndEnabledStateFromTheirRecord) {
    struct Case {
        const char* style;
        const char* tip;
        int32_t shownStyle;
        bool visible;
        bool enabled;
        const char* tooltip;
    };
    const Case cases[] = {
        {"13", "Plain tip", 0, true, true, "Plain tip"}, // no such style: the first one
        {"99", "", 0, true, true, ""},
        {"12", "Tip#QK#True#QK#False", 12, true, false, "Tip"}, // 12 stays: no face
        {"-1", "#QK#False#QK#True", -1, false, true, ""},       // no lower bound
        {"5", "Two parts#QK#True", 5, true, true, "Two parts"}, // no enabled part: stays
        {"x", "", 3, true, true, ""},                           // the template's style
    };
    QStringList records;
    int index = 0;
    for (const Case& c : cases)
        records << pushButton(QString::number(++index), c.style, c.tip);
    project.page("1", records);
    ASSERT_TRUE(build("1"));

    // Restarted so that the same pre-increment pairs each case with the button built from it: the
    // first case is button 1, as index 0 belongs to the template.
    index = 0;
    for (const Case& c : cases) {
        const PushButton* button = window.pushButtons(++index);
        ASSERT_NE(button, nullptr) << c.style;
        EXPECT_EQ(button->ButtonStyle(), c.shownStyle) << c.style;
        EXPECT_EQ(button->Visible(), c.visible) << c.style;
        EXPECT_EQ(button->ButtonEnabled(), c.enabled) << c.style;
        EXPECT_EQ(button->ToolTipText(), c.tooltip) << c.style;
        EXPECT_EQ(button->Tag(), "go***Sepa***2");
        EXPECT_EQ(button->ForeColor(), 65280) << "set after the style: " << c.style;
        EXPECT_EQ(button->BackColor(), 255) << "set after the style: " << c.style;
    }
}

// The font field is read as size, name, bold, italic, underline and character set, each on its
// own. Button 1 therefore takes size 14 and bold although its font name is refused, and button 2,
// with five parts, takes its underline but no character set.
TEST_F(ButtonRecordsTest, PushButtonCaptionAndSixPartFontFallBackPartByPart) {
    window.variableList.AddItem("who#ver#World");
    window.installedFonts.AddItem("DejaVu Sans");
    project.page("1", {pushButton("1", "3", "", "Hello <var>who</var>",
                                  "14**qk**No Such Font**qk**True**qk**True**qk**False**qk**0"),
                       pushButton("2", "3", "", "Two",
                                  "10**qk**DejaVu Sans**qk**False**qk**False**qk**True"),
                       pushButton("3", "3", "", "Three", "", "not a colour")});
    ASSERT_TRUE(build("1"));

    const PushButton& one = *window.pushButtons(1);
    EXPECT_EQ(one.Caption(), "Hello World");
    EXPECT_EQ(one.FontName(), "Tahoma") << "a font that is not installed is not taken";
    EXPECT_FLOAT_EQ(one.FontSize(), 14);
    EXPECT_TRUE(one.FontBold());
    EXPECT_TRUE(one.FontItalic());
    EXPECT_EQ(one.FontCharset(), 0);

    const PushButton& two = *window.pushButtons(2);
    EXPECT_EQ(two.FontName(), "DejaVu Sans");
    EXPECT_TRUE(two.FontUnderline());
    EXPECT_EQ(two.FontCharset(), 178) << "a missing sixth part keeps the template's";

    const PushButton& three = *window.pushButtons(3);
    EXPECT_EQ(three.BackColor(), 0xE3E3E3) << "a colour that does not convert keeps the template's";
    EXPECT_FLOAT_EQ(three.FontSize(), 8.25f);
}

// The member name is made from the page and the button's number, not from the index as written:
// "02" on page 3 reads 3P2but.pic, and 3P02but.pic is there to catch the wrong lookup. Button 3
// has a member that starts like a bitmap but cannot be read, button 4 has none, and both end
// without a picture.
TEST_F(ButtonRecordsTest, APushButtonPictureComesFromItsMemberAndABadOneLeavesNone) {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    project.memberImage("3P2but.pic", picture, "BMP");
    project.member("3P3but.pic", QByteArray("BM\xff\xff\xff\x7f garbage"));
    project.member("3P02but.pic", QByteArray("not this one"));
    project.page("3",
                 {pushButton("02", "3", ""), pushButton("3", "3", ""), pushButton("4", "3", "")});
    ASSERT_TRUE(build("3"));

    const PushButton& two = *window.pushButtons(2);
    EXPECT_EQ(two.ButtonPicture().Type(), Picture::Bitmap);
    EXPECT_EQ(two.ButtonPicture().image().width(), 6);
    EXPECT_EQ(window.pushButtons(3)->ButtonPicture().Type(), Picture::None);
    EXPECT_EQ(window.pushButtons(4)->ButtonPicture().Type(), Picture::None);
    EXPECT_TRUE(QDir(ExtractionFolder::path()).entryList(QDir::Files).isEmpty())
        << "the extracted copies are deleted, the unreadable one too";
}

// The colours field is split into up, hover, down and highlight, filled from the left. "5**qk**6"
// sets up and hover only, so down stays the template's 0xE99950 and the highlight stays the 111 of
// field 8.
TEST_F(ButtonRecordsTest, CandyButtonsTakeTheirFourColoursOrKeepTheTemplatesPerPart) {
    project.page("1", {candyButton("1", "111", "1**qk**2**qk**3**qk**4"),
                       candyButton("2", "111", ""), candyButton("3", "111", "5**qk**6")});
    ASSERT_TRUE(build("1"));

    const CandyButton& all = *window.candyButtons(1);
    EXPECT_EQ(all.ColorButtonUp(), 1);
    EXPECT_EQ(all.ColorButtonHover(), 2);
    EXPECT_EQ(all.ColorButtonDown(), 3);
    EXPECT_EQ(all.ColorBright(), 4) << "part 3 replaces the highlight of the earlier field";
    EXPECT_EQ(all.ColorScheme(), 0);
    EXPECT_EQ(all.Caption(), "Candy");
    EXPECT_EQ(all.ToolTipText(), "Candy tip");
    EXPECT_EQ(all.ForeColor(), 255);
    EXPECT_EQ(all.Style(), 2);
    EXPECT_FLOAT_EQ(all.FontSize(), 11);
    EXPECT_TRUE(all.FontItalic());
    EXPECT_TRUE(all.Visible());
    EXPECT_TRUE(all.ButtonEnabled());

    const CandyButton& none = *window.candyButtons(2);
    EXPECT_EQ(none.ColorButtonUp(), 0xE99950);
    EXPECT_EQ(none.ColorButtonHover(), 0xFFC090);
    EXPECT_EQ(none.ColorButtonDown(), 0xE99950);
    EXPECT_EQ(none.ColorBright(), 111);

    const CandyButton& two = *window.candyButtons(3);
    EXPECT_EQ(two.ColorButtonUp(), 5);
    EXPECT_EQ(two.ColorButtonHover(), 6);
    EXPECT_EQ(two.ColorButtonDown(), 0xE99950);
    EXPECT_EQ(two.ColorBright(), 111);
}

TEST_F(ButtonRecordsTest, ButtonsOfTheOldPageGoWithIt) {
    project.page("1", {pushButton("1", "3", ""), candyButton("1", "0", "")});
    project.page("2", {});
    ASSERT_TRUE(build("1"));
    // Two means the template and the one built button; the template survives the page change,
    // which is why one is left afterwards.
    EXPECT_EQ(window.pushButtons.count(), 2);
    EXPECT_EQ(window.candyButtons.count(), 2);
    // Turns the page inside the project that is already open; build() would open it again first.
    window.pageNumber.setText("2");
    ASSERT_TRUE(PageBuilder::buildPage(host));
    EXPECT_EQ(window.pushButtons.count(), 1);
    EXPECT_EQ(window.candyButtons.count(), 1);
}
