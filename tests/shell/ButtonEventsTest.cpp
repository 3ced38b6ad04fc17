/*
 * Drives a page's push and candy buttons with clicks, hovers and moves, then compares the actions,
 * sounds, captions and pictures that result. Tags and tips enter through the page records, and
 * opening the page turns them into live buttons. The fixture tests read the window's list of run
 * actions and the recorded sounds, which they reset between cases. The last test uses a plain
 * MainWindow instead, so that the actions take effect on other buttons of the page.
 */
#include "shell/AboutWindow.h"
#include "shell/MainWindow.h"

#include "RecordingPageTest.h"
#include "ShellInput.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// In a Tag, ***code*** separates actions and *#Over#* separates the click part from the hover
// part: "a***code***b*#Over#*h" runs a and b on a click and h on a hover. Rows are 600 apart and
// 450 high, so button 1 spans 750 to 1200 and button 2 starts at 1350.
QString pushRecord(int index, const QString& tag, const QString& tip = QString()) {
    return record({"obj1", QString::number(index), "Push " + QString::number(index), "300",
                   QString::number(150 + 600 * index), "450", "1500", tag, "14737632", "3",
                   "9**qk**Tahoma**qk**False**qk**False**qk**False**qk**0", "", tip, "0"});
}

// Candy buttons stand at 3000 across, right of the push buttons, which end at 1800, so both kinds
// can use the same index without overlapping.
QString candyRecord(int index, const QString& tag, const QString& tip = QString()) {
    return record({"MacBT", QString::number(index), "Candy " + QString::number(index), "3000",
                   QString::number(150 + 600 * index), "450", "1500", tag, "16777215", "0",
                   "9**qk**Tahoma**qk**False**qk**False**qk**False**qk**0", "", tip, "0"});
}

class ButtonEventsTest : public RecordingPageTest {
  protected:
    ButtonEventsTest() : RecordingPageTest("Buttons") {}
};

} // namespace

TEST_F(ButtonEventsTest, AClickRunsTheClickPartAfterTheClickSound) {
    open({pushRecord(1, "a***code***b*#Over#*h", "Push tip"), pushRecord(2, ""),
          candyRecord(1, "c*#Over#*h", "Candy tip"), candyRecord(2, "")});
    struct Case {
        const char* name;
        Control* button;
        // Empty where no action is expected; the click sound is then expected to be missing too.
        QStringList ran;
        const char* about; // the About window's text afterwards
    };
    const Case cases[] = {
        {"push", window.pushButtons(1), {"a", "b"}, "Push tip"},
        {"push without a Tag", window.pushButtons(2), {}, "before"},
        // Candy buttons leave the About window's text alone.
        {"candy", window.candyButtons(1), {"c"}, "before"},
        {"candy without a Tag", window.candyButtons(2), {}, "before"},
    };
    for (const Case& c : cases) {
        reset();
        // A marker text, so that a caption left alone can be told from one that was set to an
        // empty tip.
        window.aboutWindow().message->setCaption("before");
        click(*c.button);
        EXPECT_EQ(window.ran, c.ran) << c.name;
        EXPECT_EQ(sounds(), c.ran.isEmpty() ? QStringList() : QStringList{"enter"}) << c.name;
        EXPECT_EQ(window.aboutWindow().message->Caption(), c.about) << c.name;
    }
}

TEST_F(ButtonEventsTest, TheHoverPartRunsOncePerHoverOfEachKind) {
    open({pushRecord(1, "a*#Over#*h1***code***h2", "One"), pushRecord(2, "b*#Over#*k"),
          pushRecord(3, "no hover part"), candyRecord(1, "c*#Over#*m")});
    PushButton& one = *window.pushButtons(1);
    // The pointer coming over the button: the move's hover sound, then the hover part.
    moveOver(one);
    EXPECT_EQ(window.ran, (QStringList{"h1", "h2"}));
    EXPECT_EQ(sounds(), (QStringList{"cross", "enter"}));
    EXPECT_EQ(window.aboutWindow().message->Caption(), "One");

    // Until a push button is left, no push button's hover part runs again.
    window.pushButtons(2)->buttonEvents().MouseEnter();
    // Still two: k of button 2 did not run.
    EXPECT_EQ(window.ran.size(), 2);
    // The candy buttons keep a flag of their own.
    window.candyButtons(1)->buttonEvents().MouseEnter();
    EXPECT_EQ(window.ran, (QStringList{"h1", "h2", "m"}));

    // Leaving button 1 clears the flag for the whole kind, so button 2 can run its hover part
    // next.
    one.buttonEvents().MouseLeave();
    window.pushButtons(2)->buttonEvents().MouseEnter();
    EXPECT_EQ(window.ran.last(), "k");

    // A Tag without a hover part runs nothing and leaves the flag clear.
    one.buttonEvents().MouseLeave();
    reset();
    window.pushButtons(3)->buttonEvents().MouseEnter();
    EXPECT_TRUE(window.ran.isEmpty());
    EXPECT_TRUE(sounds().isEmpty());
    // No MouseLeave comes between buttons 3 and 1: had button 3 set the flag, h1 and h2 would not
    // run here.
    one.buttonEvents().MouseEnter();
    EXPECT_EQ(window.ran, (QStringList{"h1", "h2"}));
}

TEST_F(ButtonEventsTest, MovesOverAPushButtonShowItsHoverPictureAndTooltip) {
    QImage hover(8, 8, QImage::Format_RGB32);
    hover.fill(Qt::green);
    // QImage::save creates no folders, so the project writes an empty file of that name first and
    // the save then replaces its content.
    project.dataFile("1P1gr.pic", "");
    hover.save(project.folder() + "/Data/1P1gr.pic", "PNG");
    open({pushRecord(1, "a", "Over the button"), candyRecord(1, "c", "Candy tip")});

    window.pushButtons(1)->raiseMouseMove(0, 0, 4, 4);
    EXPECT_EQ(sounds(), QStringList{"cross"});
    EXPECT_EQ(window.statusLine().Caption(), "Over the button");
    EXPECT_FALSE(window.statusLine().isHidden());
    EXPECT_FALSE(window.hoverPicture().isHidden());
    // Eight pixels is the width of the image saved above, which shows that the picture came from
    // that file.
    EXPECT_EQ(window.hoverPicture().picture().pixelWidth(), 8);
    // A second move inside the same button continues the hover, so no second sound is due.
    window.pushButtons(1)->raiseMouseMove(0, 0, 6, 4);
    EXPECT_EQ(sounds().size(), 1) << "one hover sound per hover";

    // The window's surface ends the hover; a candy button plays the hover sound only.
    window.Form_MouseMove(0, 0, 15, 15);
    reset();
    window.candyButtons(1)->raiseMouseMove(0, 0, 4, 4);
    EXPECT_EQ(sounds(), QStringList{"cross"});
    EXPECT_TRUE(window.statusLine().isHidden());
    EXPECT_TRUE(window.ran.isEmpty());
}

TEST(ButtonPageTest, ClicksOnPageButtonsChangeTheRightButtonByNameAndByIndex) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", {formRecord("Buttons"), pushRecord(1, "ButtonDisabled***Sepa***3"),
                       pushRecord(2, "loadBut***Sepa***Target***Sepa***Renamed***code***"
                                     "loadBut***Sepa***Target***Sepa***Visible = False"),
                       pushRecord(3, "x"), pushRecord(4, "y"),
                       candyRecord(1, "ButtonEnabled***Sepa***3***code***ButtonHide***Sepa***2")});
    // Each line gives page, kind, index and name: push button 4 of page 1 is Target, and button 3
    // is Other, which must stay untouched when Target is changed.
    project.member("name.nme", "1#But#4#Target\r\n1#But#3#Other\r\n");
    project.build();
    MainWindow window;
    window.Load();
    ASSERT_TRUE(window.lastBuildSucceeded());

    click(*window.pushButtons(1));
    EXPECT_FALSE(window.pushButtons(3)->ButtonEnabled());
    EXPECT_TRUE(window.pushButtons(4)->ButtonEnabled());

    click(*window.pushButtons(2));
    EXPECT_EQ(window.pushButtons(4)->Caption(), "Renamed");
    EXPECT_FALSE(window.pushButtons(4)->Visible());
    EXPECT_EQ(window.pushButtons(3)->Caption(), "Push 3");
    EXPECT_TRUE(window.pushButtons(3)->Visible());

    // Depends on the first click, which disabled button 3. The numbers in a candy button's actions
    // also mean push buttons: 3 is enabled and 2 is hidden.
    click(*window.candyButtons(1));
    EXPECT_TRUE(window.pushButtons(3)->ButtonEnabled());
    EXPECT_FALSE(window.pushButtons(2)->Visible());
}
