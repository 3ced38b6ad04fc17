/*
 * Checks the main window's page-open, transition and live-text timers, and the label texts that
 * the last of them keeps current. The window tests build a project, load the window and call the
 * timer handlers themselves, so the order of ticks is fixed and no event loop is needed. The
 * recording window lists the script actions it is given in ran, which shows both their order and
 * any second run. The LiveText tests need no main window: they pass in the registry values, the
 * player's seconds and the clock.
 */
#include "core/DateTimeText.h"
#include "loader/PageFinishing.h"
#include "shell/LiveText.h"
#include "shell/PageMedia.h"
#include "windows/PageTransitionCanvas.h"

#include "RecordingMainWindow.h"
#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QMap>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace korvane;
using namespace korvane::test;

namespace {

class MainWindowTimersTest : public ::testing::Test {
  protected:
    MainWindowTimersTest() : installed(services) {}

    RecordingServices services;
    ScopedServices installed;
    PageProject project;
    // Declared last, so the window is made after the services are installed and destroyed before
    // they are removed. It exists before the project is written, so build() has to come before
    // Load().
    RecordingMainWindow window;
};

} // namespace

TEST_F(MainWindowTimersTest, ThePageOpenTimerRunsPageOnesActionsOncePerVisit) {
    project.page("1", {formRecord("Page one"), openingRecord("a***code***b")});
    project.page("2", {formRecord("Page two"), openingRecord("c")});
    project.build();
    window.Load();
    EXPECT_TRUE(window.ran.isEmpty()) << "the first page's actions wait for the timer";
    EXPECT_TRUE(window.pageOpenTimer.Enabled());
    EXPECT_EQ(window.pageOpenTimer.Interval(), 400);

    window.onPageOpenTimer();
    EXPECT_EQ(window.ran, (QStringList{"a", "b"}));
    EXPECT_EQ(window.firstPageOpened.Text(), "1");
    EXPECT_FALSE(window.pageOpenTimer.Enabled());

    window.pageNumber.setText("2");
    EXPECT_EQ(window.ran, (QStringList{"a", "b", "c"}))
        << "later pages run their actions as they are built";

    // Back on page 1: the build runs its actions, and the timer it starts adds no second run.
    window.pageNumber.setText("1");
    EXPECT_EQ(window.ran, (QStringList{"a", "b", "c", "a", "b"}));
    EXPECT_TRUE(window.pageOpenTimer.Enabled());
    // firstPageOpened already holds "1" from the first visit, so this tick only stops the timer. A
    // second run here would repeat a and b.
    window.onPageOpenTimer();
    EXPECT_EQ(window.ran, (QStringList{"a", "b", "c", "a", "b"}));
    EXPECT_FALSE(window.pageOpenTimer.Enabled());
}

TEST_F(MainWindowTimersTest, AnEmptyOpeningScriptRunsNothingAndStillMarksTheFirstRun) {
    project.page("1", {formRecord("Page one")});
    project.build();
    window.Load();
    window.onPageOpenTimer();
    EXPECT_TRUE(window.ran.isEmpty());
    EXPECT_EQ(window.firstPageOpened.Text(), "1");
}

TEST_F(MainWindowTimersTest, ThePageOpenRunKeepsItsActionsWhenAnotherRunRefillsTheQueue) {
    project.page("1", {formRecord("Page one"), openingRecord("a***code***b***code***c")});
    project.build();
    window.Load();
    // Action a starts another script while the page-open run is still under way. If that run read
    // its remaining actions from the refilled queue, b and c would be lost; they must follow once
    // x and y are done.
    window.onAction = [this](const QString& action) {
        if (action == "a") PageFinishing::runScript(window, "x***code***y");
    };
    window.onPageOpenTimer();
    EXPECT_EQ(window.ran, (QStringList{"a", "x", "y", "b", "c"}));
}

TEST_F(MainWindowTimersTest, TheTransitionTimerStopsAndTheFirstPageShowsWithoutATransition) {
    project.page("1", {formRecord("Page one")});
    project.build();
    window.Load();
    EXPECT_TRUE(window.transitionTimer.Enabled()) << "every build starts it";
    EXPECT_EQ(window.transitionTimer.Interval(), 10);
    // The second pass switches the timer on again by hand: the handler must stop it once more, and
    // the transition count must stay at 1.
    for (int run = 0; run < 2; ++run) {
        window.transitionTimer.setEnabled(true);
        window.onTransitionTimer();
        EXPECT_TRUE(window.media().canvas().isHidden());
        EXPECT_FALSE(window.transitionTimer.Enabled());
        EXPECT_EQ(window.transitionCount(), 1);
    }
}

TEST_F(MainWindowTimersTest, TheLiveTextTimerRunsWhileTheWindowIsLoaded) {
    project.page("1", {formRecord("Page one"),
                       record({"obj2", "1", "##showday##", "300", "150", "300", "1500", "", "1", "",
                               "16777215", "0", "0**qk**0", ""})});
    project.build();
    EXPECT_FALSE(window.liveTextTimer.Enabled());
    window.Load();
    EXPECT_TRUE(window.liveTextTimer.Enabled());
    EXPECT_EQ(window.liveTextTimer.Interval(), 1);
    window.onLiveTextTimer();
    // The date replaces the placeholder in the caption, so the tooltip is what marks the label as
    // a date from then on.
    EXPECT_EQ(window.labels(1)->ToolTipText(), "The Day is");
    EXPECT_EQ(window.labels(1)->Caption(), DateTimeText::shortDate(QDate::currentDate()));
}

// One way to write a label; the name becomes the last part of the test's name, so it may hold only
// letters and digits.
struct LabelWriter {
    const char* name;
    std::function<void(MainWindow&)> write;
};

class LiveTextTimerWakes : public ::testing::TestWithParam<LabelWriter> {};

// A label that takes a placeholder shows its live text at the next short tick, whoever wrote it;
// until then the timer of a page without live texts sleeps.
TEST_P(LiveTextTimerWakes, WhenALabelTakesAPlaceholder) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", {formRecord("Page one"), labelRecord(1, "")});
    project.member("name.nme", "1#lbl#1#Clock\r\n");
    project.build();
    MainWindow window;
    window.Load();
    // This tick finds no live label and puts the timer on its long idle interval, the state the
    // writers below must end.
    window.onLiveTextTimer();
    ASSERT_EQ(window.liveTextTimer.Interval(), LiveTextLabels::kIdleInterval)
        << "no label is live yet";

    window.runAction("ver***Sepa***unrelated***Sepa***1");
    EXPECT_EQ(window.liveTextTimer.Interval(), LiveTextLabels::kIdleInterval)
        << "a script that writes no label leaves the timer asleep";
    // The write itself must shorten the interval to 1, with no tick in between; otherwise the text
    // would wait for the idle interval to pass.
    GetParam().write(window);
    EXPECT_EQ(window.liveTextTimer.Interval(), 1);
    window.onLiveTextTimer();
    EXPECT_EQ(window.labels(1)->ToolTipText(), "The Day is");
    EXPECT_EQ(window.labels(1)->Caption(), DateTimeText::shortDate(QDate::currentDate()));
}

// The Tooltip writer sets no placeholder at all: the marker "The Day is" alone must wake the timer
// and bring the date into an empty caption.
INSTANTIATE_TEST_SUITE_P(
    Writers, LiveTextTimerWakes,
    ::testing::Values(
        LabelWriter{
            "Script",
            [](MainWindow& w) { w.runAction("loadlbl***Sepa***Clock***Sepa***##showday##"); }},
        LabelWriter{"Caption", [](MainWindow& w) { w.labels(1)->setCaption("##showday##"); }},
        LabelWriter{"Tooltip", [](MainWindow& w) { w.labels(1)->setToolTipText("The Day is"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LiveTextTest, PlaceholdersAndMarkers) {
    QWidget page;
    ControlArray<Label> labels(new Label(&page));
    const QMap<QString, QString> registry{
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProductName",
         "Debian GNU/Linux"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\RegisteredOwner",
         "Ada"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows "
         "NT\\CurrentVersion\\RegisteredOrganization",
         "Korvane"},
        {"HKEY_LOCAL_"
         "MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0\\Processornamestring",
         "CPU 9"},
    };
    // A key that is not in the map gives an empty string, which is how the service-pack value
    // comes to be absent.
    const auto readKey = [&](const QString& key) { return registry.value(key); };
    struct Case {
        const char* caption;
        const char* tip;
        const char* shownCaption;
        const char* shownTip;
    };
    // Placeholders are matched by case, so ##showTime## stays as it is. A marker tooltip is enough
    // by itself: "Yesterday" under "The Day is" becomes the date.
    const Case cases[] = {
        {"##showtime##", "", "3:07:09 PM", "The time now"},
        {"##showTime##", "", "##showTime##", ""},
        {"Yesterday", "The Day is", "4/5/2024", "The Day is"},
        {"##showday##", "", "4/5/2024", "The Day is"},
        // No service-pack value: the product name and two blanks.
        {"##WindowsVersion##", "", "Debian GNU/Linux  ", ""},
        {"##UserName##", "", "Ada", ""},
        {"##Organization##", "", "Korvane", ""},
        {"##Processorname##", "", "CPU 9", ""},
        {"##playertime##", "", "01:05", "Player time"},
        // The time test rewrites the tooltip, so the date test no longer matches.
        {"##showtime##", "The Day is", "3:07:09 PM", "The time now"},
        {"Plain", "Some tip", "Plain", "Some tip"},
    };
    // Indices with a gap: only the loaded elements are refreshed.
    const int count = int(std::size(cases));
    for (int i = 0; i < count; ++i) {
        // The first two cases take indices 1 and 2, and the others start at 5, so 3 and 4 are
        // never loaded. The player time, case 8 counted from 0, lands on index 11.
        const int index = i < 2 ? i + 1 : i + 3;
        ASSERT_TRUE(labels.load(index));
        labels(index)->setCaption(cases[i].caption);
        labels(index)->setToolTipText(cases[i].tip);
    }
    labels(0)->setCaption("##showtime##");

    const QDateTime now(QDate(2024, 4, 5), QTime(15, 7, 9));
    LiveText::refresh(labels, readKey, 65, now);
    for (int i = 0; i < count; ++i) {
        const int index = i < 2 ? i + 1 : i + 3;
        EXPECT_EQ(labels(index)->Caption(), cases[i].shownCaption) << cases[i].caption;
        EXPECT_EQ(labels(index)->ToolTipText(), cases[i].shownTip) << cases[i].caption;
    }
    EXPECT_EQ(labels(0)->Caption(), "##showtime##") << "the template is left alone";

    // The clock goes on on every tick; the registry texts were replaced once.
    LiveText::refresh(labels, readKey, 70, now.addSecs(61));
    // The first refresh removed the placeholders, so these labels go on by their tooltips alone:
    // 15:07:09 plus 61 seconds is 3:08:10 PM, and 70 seconds of playing is 01:10.
    EXPECT_EQ(labels(1)->Caption(), "3:08:10 PM");
    EXPECT_EQ(labels(11)->Caption(), "01:10");
}

TEST(LiveTextTest, PlayerTimeFormatting) {
    // Minutes do not roll over into hours: 3661 seconds is 61 minutes and 1 second, "61:01". A
    // negative time shows as zero.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},  {-3, "00:00"},  {9, "00:09"},    {59, "00:59"},   {60, "01:00"},
        {65, "01:05"}, {750, "12:30"}, {3599, "59:59"}, {3600, "60:00"}, {3661, "61:01"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(LiveText::playerTime(seconds), text) << seconds;
}
