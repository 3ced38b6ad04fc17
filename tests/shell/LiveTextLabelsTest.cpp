#include "shell/LiveTextLabels.h"
#include "shell/MainWindow.h"

#include "ShellProject.h"
#include "support/RecordingServices.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

const QDateTime kNow(QDate(2024, 4, 5), QTime(15, 7, 9));

QString noRegistry(const QString&) {
    return {};
}

// A clock that stands at kNow.
SecondClock standingClock() {
    return SecondClock([] { return kNow; }, [] { return int64_t(0); });
}

} // namespace

TEST(LiveTextLabels, TouchesOnlyLiveLabelsAndFindsNewOnes) {
    QWidget page;
    ControlArray<Label> labels(new Label(&page));
    for (int i = 1; i <= 2000; ++i) {
        ASSERT_TRUE(labels.load(i));
        labels(i)->setCaption(i == 1000 ? "##showtime##" : "plain");
    }
    LiveTextLabels live(standingClock());
    EXPECT_TRUE(live.tick(labels, noRegistry, 0));
    EXPECT_EQ(labels(1000)->Caption(), "3:07:09 PM");

    // A label that takes a placeholder later is found at the next look-over.
    labels(7)->setCaption("##showday##");
    for (int tick = 0; tick < LiveTextLabels::kScanTicks; ++tick)
        live.tick(labels, noRegistry, 0);
    EXPECT_EQ(labels(7)->Caption(), "4/5/2024");

    // Unloading a live label (a page change) makes the next tick look the page over again.
    labels.unload(1000);
    labels.unload(7);
    EXPECT_FALSE(live.tick(labels, noRegistry, 0));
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
        {0, 0, "3:07:09 PM", "00:00", 1},   {599, 0, "3:07:09 PM", "00:00", 1},
        {600, 0, "3:07:10 PM", "00:00", 2}, {900, 7, "3:07:10 PM", "00:7", 2},
        {1599, 7, "3:07:10 PM", "00:7", 2}, {1600, 7, "3:07:11 PM", "00:7", 3},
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

TEST(LiveTextLabels, APageWithoutLiveTextsSlowsTheTimerDown) {
    RecordingServices services;
    ScopedServices installed(services);
    PageProject project;
    project.page("1", {formRecord("Plain"), labelRecord(1, "", "")});
    project.page(
        "2", {formRecord("Live"), record({"obj2", "1", "##showtime##", "300", "150", "300", "1500",
                                          "", "1", "", "16777215", "0", "0**qk**0", ""})});
    project.build();
    MainWindow window;
    window.Load();
    window.onLiveTextTimer();
    EXPECT_EQ(window.liveTextTimer.Interval(), LiveTextLabels::kIdleInterval);

    window.pageNumber.setText("2");
    window.onLiveTextTimer();
    EXPECT_EQ(window.liveTextTimer.Interval(), 1) << "a live text is written every millisecond";
}
