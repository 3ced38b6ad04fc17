/*
 * Checks a newly built page surface through its public members: the font lookup over its list of
 * installed fonts, the lookup of control arrays by name, the start values of texts and timers, and
 * the fonts of the template controls. The last case also draws a file list and reads its pixels.
 * Each test builds its own surface, so no state passes between them.
 */
#include "runtime/PageSurface.h"

#include "controls/lists/FileIconList.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(PageSurfaceTest, FontCheckIgnoresCaseButNotBlanks) {
    PageSurface window;
    window.installedFonts.AddItem("Arial");
    EXPECT_TRUE(window.isFontInstalled("arial"));
    EXPECT_FALSE(window.isFontInstalled("arial "));
    EXPECT_FALSE(window.isFontInstalled(""));
}

// The answer follows every change of the list made after a question.
TEST(PageSurfaceTest, FontCheckFollowsTheListOfFonts) {
    PageSurface window;
    EXPECT_FALSE(window.isFontInstalled("arial"));
    window.installedFonts.AddItem("Arial");
    EXPECT_TRUE(window.isFontInstalled("ARIAL"));
    // Index 0 puts the new font in front, so Arial moves to index 1. That is why the next change,
    // at index 1, replaces Arial and the later removal at index 0 takes DejaVu Sans.
    window.installedFonts.AddItem("DejaVu Sans", 0);
    EXPECT_TRUE(window.isFontInstalled("dejavu sans"));
    window.installedFonts.setItem(1, "Liberation Serif");
    EXPECT_FALSE(window.isFontInstalled("arial"));
    EXPECT_TRUE(window.isFontInstalled("liberation serif"));
    window.installedFonts.RemoveItem(0);
    EXPECT_FALSE(window.isFontInstalled("DejaVu Sans"));
    window.installedFonts.Clear();
    EXPECT_FALSE(window.isFontInstalled("Liberation Serif"));
    // Arial was reported missing after it was replaced, so a negative answer must not outlive the
    // list it came from.
    window.installedFonts.AddItem("Arial");
    EXPECT_TRUE(window.isFontInstalled("Arial"));
}

TEST(PageSurfaceTest, ControlArraysKeepTheNamesScriptsUse) {
    PageSurface window;
    EXPECT_EQ(window.controlArray("Label1"), &window.labels);
    EXPECT_EQ(window.controlArray("pic"), &window.pictures);
    EXPECT_EQ(window.controlArray("o"), &window.optionButtons);
    EXPECT_EQ(window.controlArray("Picture2"), &window.pictureBoxes);
    EXPECT_EQ(window.controlArray("File"), &window.fileLists);
    EXPECT_EQ(window.controlArray("label1"), nullptr) << "names are compared exactly";
    EXPECT_EQ(window.controlArray("txt"), &window.textBoxes);
    EXPECT_EQ(window.controlArray("ficons"), &window.fileIcons);
    // A name in the clearing order may have no control array; the lookup then gives null and the
    // name is passed over.
    for (const char16_t* name : PageSurface::clearingOrder()) {
        if (AnyControlArray* array = window.controlArray(QString::fromUtf16(name))) {
            EXPECT_EQ(array->count(), 1)
                << "only the template: " << QString::fromUtf16(name).toStdString();
        }
    }
}

TEST(PageSurfaceTest, StartValues) {
    PageSurface window;
    EXPECT_EQ(window.pageNumber.Text(), "1");
    EXPECT_EQ(window.windowStateCode.Text(), "Text1");
    EXPECT_EQ(window.firstNavigationPending.Text(), "1");
    EXPECT_EQ(window.firstPageOpened.Text(), "0");
    EXPECT_EQ(window.pageOpenTimer.Interval(), 400);
    EXPECT_EQ(window.transitionTimer.Interval(), 10);
    // Off until a page build starts them: a transition timer that ran before the first page
    // would make that page play its transition from the empty window.
    EXPECT_FALSE(window.pageOpenTimer.Enabled());
    EXPECT_FALSE(window.transitionTimer.Enabled());
    EXPECT_FALSE(window.windowPlaced());
    EXPECT_TRUE(window.statusLine().isHidden());
}

TEST(PageSurfaceTest, TextTemplatesStartInArialAtEightPointTwoFive) {
    PageSurface window;
    const std::pair<const char*, const Control*> templates[] = {
        {"txt", window.textBoxes(0)},
        {"lnk", window.links(0)},
        {"bsGradientLabel1", window.gradientLabels(0)},
        {"combobx1", window.comboLists(0)},
    };
    // The pointer is asserted before its font is read, as a missing template would otherwise end
    // the whole test program.
    for (const auto& [name, element] : templates) {
        SCOPED_TRACE(name);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->Font().Name(), "Arial");
        EXPECT_FLOAT_EQ(element->Font().Size(), 8.25f);
    }
    // The literal is too large for a signed 32-bit integer; the cast keeps its bits and gives a
    // negative number.
    EXPECT_EQ(window.textBoxes(0)->ForeColor(), int32_t(0x80000008)) << "window text colour";
}

TEST(PageSurfaceTest, AFileListWithoutRowColoursHasWhiteStripes) {
    // A page gives the list its background and text colours; without row colours every second
    // row is white, with the text readable on it.
    PageSurface window;
    // Index 0 is the template, so the list under test is loaded as element 1 before it is used.
    ASSERT_TRUE(window.fileIcons.load(1));
    FileIconList& list = *window.fileIcons(1);
    // Position and size are given at 15 units to the pixel: 150 * 15 = 2250 makes the list 150
    // pixels wide, so x = 110 below lies inside it.
    list.Move(0, 0, 150 * 15, 200 * 15);
    list.setBackColor(0xC0C0C0);
    list.setForeColor(0);
    list.show();
    list.AddItem("ONE", "type", "", Picture());
    list.AddItem("TWO", "type", "", Picture());
    const QImage& rows = list.surface();
    EXPECT_EQ(rows.pixel(110, 3), qRgb(0xC0, 0xC0, 0xC0));   // first row: the background
    // Rows are 38 pixels high, so y = 41 is as far into the second row as y = 3 is into the first.
    EXPECT_EQ(rows.pixel(110, 38 + 3), qRgb(255, 255, 255)); // second row: white
}
