#include "shell/LiveTextLabels.h"
#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

const QDateTime kNow(QDate(2024, 4, 5), QTime(15, 7, 9));

QString noRegistry(const QString&) {
    return {};
}

} // namespace

TEST(LiveTextLabels, TouchesOnlyLiveLabelsAndFindsNewOnes) {
    QWidget page;
    ControlArray<Label> labels(new Label(&page));
    for (int i = 1; i <= 2000; ++i) {
        ASSERT_TRUE(labels.load(i));
        labels(i)->setCaption("plain");
    }
    LiveTextLabels live(SecondClock([] { return kNow; }, [] { return int64_t(0); }));
    EXPECT_FALSE(live.tick(labels, noRegistry, 0));
    EXPECT_FALSE(live.tick(labels, noRegistry, 0));

    // A label that takes a placeholder later is found at the next tick, also on a page that had
    // no live texts, whose timer ticks slowly.
    labels(1000)->setCaption("##showtime##");
    EXPECT_TRUE(live.tick(labels, noRegistry, 0));
    EXPECT_EQ(labels(1000)->Caption(), "3:07:09 PM");

    // A tooltip marker makes a label live as well.
    labels(7)->setToolTipText("The Day is");
    live.tick(labels, noRegistry, 0);
    EXPECT_EQ(labels(7)->Caption(), "4/5/2024");

    // A live label whose caption a script overwrote shows its live text again at the next tick.
    labels(1000)->setCaption("overwritten");
    live.tick(labels, noRegistry, 0);
    EXPECT_EQ(labels(1000)->Caption(), "3:07:09 PM");

    // Unloading a live label (a page change) makes the next tick look the page over again.
    labels.unload(1000);
    labels.unload(7);
    EXPECT_FALSE(live.tick(labels, noRegistry, 0));
}

TEST(LiveTextLabels, TicksOnlyWhenWhatTheLabelsShowCanChange) {
    QWidget page;
    ControlArray<Label> labels(new Label(&page));
    ASSERT_TRUE(labels.load(1));
    labels(1)->setCaption("##showtime##");
    // The page opens 400 ms into a second; the timer waits as long as the labels ask.
    int64_t elapsed = 0;
    const QDateTime opened = kNow.addMSecs(400);
    LiveTextLabels live(
        SecondClock([&] { return opened.addMSecs(elapsed); }, [&] { return elapsed; }));
    std::vector<int64_t> ticks;
    QStringList shown;
    for (; elapsed < 2000; elapsed += live.dueIn()) {
        EXPECT_TRUE(live.tick(labels, noRegistry, 0));
        ticks.push_back(elapsed);
        shown << labels(1)->Caption();
    }
    // The ends of the seconds, at 600 and 1600 ms, and nothing between them: a label written
    // between them wakes the timer by itself.
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 600, 1600}));
    EXPECT_EQ(shown, (QStringList{"3:07:09 PM", "3:07:10 PM", "3:07:11 PM"}));
}

TEST(LiveTextLabels, ReadsTheTimeOnceASecondAndTheMoviePositionAtEveryChange) {
    QWidget page;
    ControlArray<Label> labels(new Label(&page));
    ASSERT_TRUE(labels.load(1));
    ASSERT_TRUE(labels.load(2));
    labels(1)->setCaption("##showtime##");
    labels(2)->setCaption("##playertime##");
    // The page opens 400 ms into a second; each tick is one millisecond later.
    int64_t elapsed = 0;
    int wallReads = 0;
    const QDateTime opened = kNow.addMSecs(400);
    LiveTextLabels live(SecondClock(
        [&] {
            ++wallReads;
            return opened.addMSecs(elapsed);
        },
        [&] { return elapsed; }));

    struct Step {
        int64_t at;
        int playerSeconds;
        const char* time;
        const char* player;
        int wallReads;
    };
    const Step steps[] = {
        {0, 0, "3:07:09 PM", "00:00", 1},    {599, 0, "3:07:09 PM", "00:00", 1},
        {600, 0, "3:07:10 PM", "00:00", 2},  {900, 7, "3:07:10 PM", "00:07", 2},
        {1599, 7, "3:07:10 PM", "00:07", 2}, {1600, 7, "3:07:11 PM", "00:07", 3},
    };
    for (const Step& step : steps) {
        for (; elapsed < step.at; ++elapsed)
            live.tick(labels, noRegistry, elapsed < 900 ? 0 : 7);
        live.tick(labels, noRegistry, step.playerSeconds);
        SCOPED_TRACE(step.at);
        EXPECT_EQ(labels(1)->Caption(), step.time);
        EXPECT_EQ(labels(2)->Caption(), step.player);
        EXPECT_EQ(wallReads, step.wallReads);
    }
}

TEST(LiveTextLabels, TheTimerWakesWhenAPageIsBuiltAndWhenTheMovieMoves) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", {formRecord("Plain"), labelRecord(1, "", "")});
    project.page(
        "2", {formRecord("Live"), record({"obj2", "1", "##playertime##", "300", "150", "300",
                                          "1500", "", "1", "", "16777215", "0", "0**qk**0", ""})});
    project.build();
    MainWindow window;
    window.Load();
    window.onLiveTextTimer();
    EXPECT_EQ(window.liveTextTimer.Interval(), LiveTextLabels::kIdleInterval);

    // The new page's live texts show at the next millisecond's tick, not a look-over later.
    window.pageNumber.setText("2");
    EXPECT_EQ(window.liveTextTimer.Interval(), 1);
    window.onLiveTextTimer();
    EXPECT_EQ(window.labels(1)->Caption(), "00:00");
    EXPECT_GE(window.liveTextTimer.Interval(), 1);
    EXPECT_LE(window.liveTextTimer.Interval(), 1000);

    // The movie's position wakes the timer at once.
    window.pageMovie();
    window.movieSlider().setMax(100);
    window.movieSlider().setValue(7);
    EXPECT_EQ(window.liveTextTimer.Interval(), 1);
    window.onLiveTextTimer();
    EXPECT_EQ(window.labels(1)->Caption(), "00:07");
}
