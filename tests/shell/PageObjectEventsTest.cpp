/*
 * Fires clicks, hovers and button releases at the objects of a built page and checks what the
 * window did in response. Each test hands its records to open(), raises events on labels, pictures
 * or option buttons by index, then compares the actions collected in window.ran and the names from
 * sounds() with what it expects. The status line, hover picture and About message serve as further
 * evidence. The record of actions and sounds grows across events, so a test calls reset() where it
 * wants to look at one event alone.
 */
#include "shell/AboutWindow.h"

#include "RecordingPageTest.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

class PageObjectEventsTest : public RecordingPageTest {
  protected:
    PageObjectEventsTest() : RecordingPageTest("Page one") {}
};

} // namespace

TEST_F(PageObjectEventsTest, AClickOnALabelRunsItsClickPartAfterTheClickSound) {
    struct Case {
        const char* tag;
        QStringList ran;
        bool sound;
    };
    // Splitting on ***code*** keeps empty pieces, so "a***code******code***b" runs "a", "" and
    // "b". What follows *#Over#* is left out of a click, and so "h" never appears in the third
    // row. An empty tag and a pin tag are the two kinds that stay silent.
    const Case cases[] = {
        {"a***code***b", {"a", "b"}, true},
        {"a***code******code***b", {"a", "", "b"}, true},
        {"a*#Over#*h", {"a"}, true},
        // An empty click part runs nothing, not the hover part.
        {"*#Over#*h1***code***h2", {}, true},
        {"", {}, false},
        {"%#pin#%", {}, false},
    };
    QStringList records;
    int index = 0;
    for (const Case& c : cases) {
        // Labels are numbered from 1, and both loops must count alike so that labels(index) is the
        // label built from the same row.
        ++index;
        records << labelRecord(index, c.tag, "Tip " + QString::number(index));
    }
    open(records);
    index = 0;
    for (const Case& c : cases) {
        ++index;
        reset();
        // A known caption set before each click shows that the silent rows leave the About message
        // untouched, rather than it happening to match.
        window.aboutWindow().message->setCaption("before");
        window.labels(index)->raiseClick();
        EXPECT_EQ(window.ran, c.ran) << c.tag;
        EXPECT_EQ(sounds(), c.sound ? QStringList{"enter"} : QStringList()) << c.tag;
        // The About window learns the tooltip of the object whose actions ran.
        EXPECT_EQ(window.aboutWindow().message->Caption(),
                  c.sound ? "Tip " + QString::number(index) : "before")
            << c.tag;
    }
    // Label 6 is the pin row of the table above, so this index has to follow if rows are added
    // before it or reordered.
    EXPECT_EQ(window.labels(6)->MousePointer(), 0)
        << "a pin label's click gives it the default pointer";
}

TEST_F(PageObjectEventsTest, AHoverRunsTheHoverPartOncePerHover) {
    project.dataFile("1P1lgr.pic", "");
    QImage hover(8, 8, QImage::Format_RGB32);
    hover.fill(Qt::green);
    // The format is named because Qt can't tell it from the .pic suffix. The width of 8 pixels is
    // what identifies this image further down.
    hover.save(project.folder() + "/Data/1P1lgr.pic", "PNG");
    open({labelRecord(1, "a*#Over#*h1***code***h2", "Over one"), labelRecord(2, "b*#Over#*k"),
          labelRecord(3, "c", "Plain")});
    Label& one = *window.labels(1);

    one.raiseMouseMove(0, 0, 30, 30);
    EXPECT_EQ(window.ran, (QStringList{"h1", "h2"}));
    // "cross" belongs to the hover itself and "enter" to the running of its actions, in that
    // order.
    EXPECT_EQ(sounds(), (QStringList{"cross", "enter"}));
    EXPECT_EQ(window.statusLine().Caption(), "Over one");
    EXPECT_FALSE(window.statusLine().isHidden());
    EXPECT_FALSE(window.hoverPicture().isHidden());
    EXPECT_EQ(window.hoverPicture().picture().pixelWidth(), 8) << "the label's hover picture";

    one.raiseMouseMove(0, 0, 60, 30);
    EXPECT_EQ(window.ran.size(), 2) << "still the same hover";
    EXPECT_EQ(sounds().size(), 2);

    // Straight onto another label: the flags are the window's, so nothing replays.
    window.labels(2)->raiseMouseMove(0, 0, 30, 30);
    EXPECT_EQ(window.ran.size(), 2);

    // The mouse over the window's own surface ends the hover.
    window.Form_MouseMove(0, 0, 15, 15);
    EXPECT_TRUE(window.statusLine().isHidden());
    EXPECT_TRUE(window.hoverPicture().isHidden());
    one.raiseMouseMove(0, 0, 30, 30);
    // Nothing was reset since the first hover, so a second full run doubles the list.
    EXPECT_EQ(window.ran, (QStringList{"h1", "h2", "h1", "h2"}));
    EXPECT_EQ(sounds(), (QStringList{"cross", "enter", "cross", "enter"}));

    // Without a hover part: the hover sound only, no actions, no "enter".
    window.Form_MouseMove(0, 0, 15, 15);
    // The move over the surface just before is needed: with the hover still on, label 3 would play
    // nothing, as label 2 did.
    reset();
    window.labels(3)->raiseMouseMove(0, 0, 30, 30);
    EXPECT_TRUE(window.ran.isEmpty());
    EXPECT_EQ(sounds(), QStringList{"cross"});
}

TEST_F(PageObjectEventsTest, APinLabelIsAHandleWithAStatusLineButNoActions) {
    open({labelRecord(1, "%#pin#%", "Drag me")});
    Label& pin = *window.labels(1);
    pin.raiseMouseMove(1, 0, 30, 30);
    EXPECT_TRUE(window.ran.isEmpty());
    // A pin lacks even the "cross" that a plain label without a hover part gives.
    EXPECT_TRUE(sounds().isEmpty());
    EXPECT_EQ(pin.MousePointer(), 0);
    EXPECT_EQ(window.statusLine().Caption(), "Drag me");
    EXPECT_FALSE(window.hoverPicture().isHidden());
}

TEST_F(PageObjectEventsTest, PicturesRunTheirWholeTagAndTestTheLabelOfTheirIndexForAPin) {
    // The indexes are paired on purpose: picture 1 shares its number with a pin label, picture 2
    // with an ordinary label, and pictures 3 and 4 have no label of their number.
    open({labelRecord(1, "%#pin#%"), labelRecord(2, "x"), imageRecord(1, "p1***code***q1"),
          imageRecord(2, "p2"), imageRecord(3, "p3*#Over#*h3"), imageRecord(4, "")});
    struct Case {
        int index;
        QStringList ran;
        bool sound;
    };
    const Case cases[] = {
        {1, {"p1", "q1"}, false}, // label 1 is a pin: no sound, the actions all the same
        {2, {"p2"}, true},
        {3, {"p3*#Over#*h3"}, true}, // no label 3 on the page: no pin
        {4, {}, false},
    };
    for (const Case& c : cases) {
        reset();
        window.pictures(c.index)->raiseClick();
        EXPECT_EQ(window.ran, c.ran) << c.index;
        EXPECT_EQ(sounds(), c.sound ? QStringList{"enter"} : QStringList()) << c.index;
    }

    reset();
    window.pictures(2)->raiseMouseMove(0, 0, 15, 15);
    EXPECT_EQ(sounds(), QStringList{"cross"});
    EXPECT_TRUE(window.ran.isEmpty()) << "pictures have no hover actions";
    EXPECT_FALSE(window.hoverPicture().isHidden());
    window.pictures(4)->raiseMouseMove(0, 0, 15, 15);
    EXPECT_EQ(window.pictures(4)->MousePointer(), 0);
}

TEST_F(PageObjectEventsTest, AnOptionButtonRunsItsTagOnRelease) {
    open({optionRecord(1, "o1***code***o2", "Option tip"), optionRecord(2, "")});
    OptionButton& option = *window.optionButtons(1);
    option.raiseMouseDown(1, 0, 15, 15);
    // The press alone neither selects the option nor runs anything; both happen on the release.
    EXPECT_FALSE(option.Value());
    EXPECT_TRUE(window.ran.isEmpty());
    option.raiseMouseUp(1, 0, 15, 15);
    EXPECT_TRUE(option.Value());
    EXPECT_EQ(window.ran, (QStringList{"o1", "o2"}));
    EXPECT_EQ(sounds(), QStringList{"enter"});
    EXPECT_EQ(window.aboutWindow().message->Caption(), "Option tip");

    // The click sound plays also for an option without actions.
    reset();
    // No press comes before this release, and the sound plays all the same.
    window.optionButtons(2)->raiseMouseUp(2, 0, 15, 15);
    EXPECT_TRUE(window.ran.isEmpty());
    EXPECT_EQ(sounds(), QStringList{"enter"});
}

TEST_F(PageObjectEventsTest, AnActionThatChangesThePageLetsTheRestOfTheScriptRun) {
    open({labelRecord(1, "go***code***after", "Old tip")});
    window.aboutWindow().message->setCaption("before");
    // The hook changes the page from inside the click, while "after" is still to run, so label 1
    // is gone before its own script ends.
    window.onAction = [this](const QString& action) {
        if (action == "go") window.pageNumber.setText("2");
    };
    window.labels(1)->raiseClick();
    EXPECT_EQ(window.Caption(), "Page two");
    EXPECT_EQ(window.ran, (QStringList{"go", "after"}));
    EXPECT_EQ(window.aboutWindow().message->Caption(), "before") << "the clicked object is gone";
}
